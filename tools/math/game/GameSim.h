// The full-game simulator: paid spins played through the machine session, the game's own rules,
// by an automatic player, with the return by source and its standard errors.
#pragma once

#include <cstdint>
#include <string>

#include "tools/math/par/Report.h"

namespace gamesim {

// Where a paid spin's credits come from (the free spins' own wins, pick bonuses in them included,
// are the free-spin source, as the game's meters count them). A double-winnings booster's doubling
// stays in the source it doubled; kBoosterShare tells how much of those sources it was.
enum Source : int {
    kLine = 0,
    kScatter,
    kPickBonus,
    kFreeSpins,
    kJackpot,
    kDoubleUp,      // the double-up's net: what its games added, less what they took back
    kLevelWheel,    // the level-up wheel's prizes, straight into the balance
    kTotal,         // every source above
    kPricedTotal,   // the sources the exact sheet prices: the total without the level-up wheel
    kBoosterShare,  // the part of line, scatter, pick bonus and free spins that a booster doubled
    kNumSources
};
extern const char* const kSourceNames[kNumSources];

struct Options {
    uint64_t spins = 1000000;  // paid spins, over all jobs
    uint64_t seed = 1;         // job j plays seed + j
    int lines = 50;
    int rtp = 92;  // the reel set the game plays
    int jobs = 1;  // processes, each with its own game state and random sequence
    // The automatic player uses the boosters its level-ups award (double winnings, at once); off, it
    // keeps them, and the line, scatter, pick-bonus and free-spin sources are the sheet's machine.
    bool boosters = true;
};

struct Sums {
    uint64_t spins = 0;
    uint64_t freeSpins = 0;
    uint64_t pickBonuses = 0;
    uint64_t freeSpinRuns = 0;
    uint64_t features = 0;  // random features drawn on losing spins
    uint64_t jackpots = 0;
    uint64_t doubleUps = 0;        // double-up games played
    uint64_t levelUps = 0;         // each with its wheel
    uint64_t boostersAwarded = 0;  // by the level-ups
    uint64_t boostersUsed = 0;
    uint64_t boostedSpins = 0;       // paid spins with a double-winnings booster running
    int topLevel = 1;                // the highest level a job reached
    double sum[kNumSources] = {};    // credits per unit of total bet, summed over paid spins
    double sumSq[kNumSources] = {};  // and their squares (one paid spin with its free spins is one draw)
    void Add(const Sums& other);
};

struct Result {
    Sums sums;
    double seconds = 0;  // wall time of the whole run
    int jobs = 0;
    double Mean(int source) const;
    double StandardError(int source) const;
};

// Plays one job's share of the spins in this process (its globals are the game's own).
bool PlayJob(const Options& options, uint64_t spins, uint64_t seed, Sums* out, std::string* err);
// Plays every job, each in a process of its own, and adds up their sums.
bool Run(const Options& options, Result* out, std::string* err);

// torvane-math --game: runs the simulation, computes the exact sheet of the same reel set and lines
// (with `threads` workers) and prints both by source, as a table or as JSON, or writes them with the
// sheet to `csvFile` and/or `htmlFile` when either is given; the exit status.
int Main(const Options& options, int threads, bool json, const std::string& csvFile = "",
         const std::string& htmlFile = "", const sMobPaytableData* pt = nullptr,
         const par::SymbolNamer& name = nullptr);

}  // namespace gamesim
