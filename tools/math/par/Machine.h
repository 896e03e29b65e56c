#pragma once
// A snapshot of one reel set of a math model at a number of played lines:
// everything the exact sheet and the simulator read, copied out of the model.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "slot/MathModel.h"
#include "slot/WinEvaluation.h"

namespace par {

constexpr int kReels = 5;
constexpr int kRows = 3;
constexpr int kSymbolCodes = 16;  // symbols are 4-bit numbers
constexpr int kMaxScatter = kReels * kRows + 1;
constexpr int kMaxRun = kReels + 1;  // bonus run lengths 0..kReels

struct PrizeRound {
    int32_t weight = 0;            // chance weight of reaching the round
    std::vector<int32_t> weights;  // prize weights
    std::vector<int32_t> values;   // prize values, credits per line
};

struct BonusPrizes {
    int rounds = 0;
    PrizeRound round[2];
};

struct Machine {
    int rtp = 0;    // label of the reel set
    int lines = 0;  // played lines
    int len[kReels] = {};
    std::array<std::vector<uint8_t>, kReels> strip;  // symbol at each position
    sMobPaytableData* paytable = nullptr;
    const CMobWinEvaluator* evaluator = nullptr;    // the game's spin evaluation
    std::vector<std::array<uint8_t, kReels>> rows;  // rows of each played line
    int freeSpinMult = 1;
    int maxFreeSpins = 0;
    std::vector<std::array<int32_t, kReels>> freeSpinDeck;  // stops of each entry
    BonusPrizes bonus[kMaxRun];                             // by bonus run length

    // Symbol shown at row k of reel r when the reel stops at p.
    int SymbolAt(int r, int p, int k) const { return strip[r][static_cast<size_t>((p + k) % len[r])]; }
    // Evaluates stops through the game's evaluation (lines credited at 1 per line).
    sMobSpinResult EvaluateStops(const int32_t* stops, bool freeSpin, uint64_t* recordHits = nullptr) const;
};

// Copies reel set `rtp` of the model at `lines` played lines. The free-spin
// deck is read by selecting it and selecting no deck again afterwards.
// Fails (with a message) when the set does not exist or the machine has a
// shape this tool does not handle.
bool MakeMachine(CMobMathModel& model, int rtp, int lines, const int32_t (*paylines)[MOB_MAX_REELS],
                 int numPaylines, const CMobWinEvaluator& evaluator, Machine* out, std::string* err);

// Replaces the strips of a machine (tests use small strips); false on bad input.
bool SetStrips(Machine& m, const std::array<std::vector<uint8_t>, kReels>& strips, std::string* err);

}  // namespace par
