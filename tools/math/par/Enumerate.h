#pragma once
// Exact enumeration of every stop combination of a machine. A line's first
// three cells decide whether it can still win; for the few lines that can,
// the last two reels are swept as a grid, so the work per combination of
// the first three reels is one pass over reels 4 x 5 instead of 50 lines.

#include <cstdint>
#include <vector>

#include "tools/math/par/LineTable.h"
#include "tools/math/par/Machine.h"

namespace par {

using u128 = unsigned __int128;

// Symbols of every stop's window, by reel, row and stop, and the scatter
// symbols in each window.
struct Windows {
    int len[kReels] = {};
    std::vector<uint8_t> sym[kReels][kRows];
    std::vector<uint8_t> scatter[kReels];
    void Build(const Machine& m);
};

// A line that can still win after the first three reels.
struct AliveLine {
    uint16_t table;  // LineTable index for its first three symbols
    uint8_t row4, row5;
    uint8_t hasRun;
};

// Appends the played lines that can still win for these three windows.
int CollectAlive(const Machine& m, const LineTable& t, const uint8_t* w1, const uint8_t* w2,
                 const uint8_t* w3, AliveLine* out);

// Line credits (per credit per line; the kept bonus run's pay not included)
// and the kept bonus run length of every (reel 4, reel 5) stop for one
// combination of the first three reels, in [p4 * len5 + p5].
void FillGrid(const Windows& w, const LineTable& t, const AliveLine* alive, int numAlive, uint32_t* credits,
              uint8_t* run);

// Stop combinations grouped by scatter symbols in view and kept bonus run.
struct Bucket {
    uint64_t n = 0;     // combinations
    uint64_t zero = 0;  // of them with no line credit
    uint64_t sum = 0;   // line credits
    u128 sum2 = 0;      // squared line credits
};

// Bins of a spin's line and scatter pays in credits per line: bin 0 holds
// the spins that pay nothing, bin b >= 1 those paying 2^(b-1) to 2^b - 1.
constexpr int kWinBins = 40;
inline int WinBin(uint64_t credits) {
    return credits == 0 ? 0 : 64 - __builtin_clzll(credits);
}

struct EnumStats {
    uint64_t cycle = 0;
    Bucket b[kMaxScatter][kMaxRun];
    // Combinations by the bin of their line pays plus, when the enumeration is
    // given them, their scatter pays.
    uint64_t winBins[kWinBins] = {};
    int len5 = 0;
    // Combinations without line credit or bonus run, by scatter count and
    // reel-5 stop: [sc * len5 + p5].
    std::vector<uint64_t> quiet;

    void Reset(int len5);
    void Add(const EnumStats& o);
};

// Enumerates machines that share reels 2 to 5, the lines and the table; one
// result per machine. Windows of reel 1 that repeat within or across the
// machines are swept once. Uses `threads` workers. `scatterCredits`, when
// given, holds the scatter pay in credits per line by scatter symbols in view
// (kMaxScatter entries), for the win bins.
bool EnumerateGroup(const std::vector<const Machine*>& machines, const LineTable& table, int threads,
                    std::vector<EnumStats>* out, const uint32_t* scatterCredits = nullptr);

// Whether two machines share reels 2 to 5 and the played lines.
bool ShareTail(const Machine& a, const Machine& b);

}  // namespace par
