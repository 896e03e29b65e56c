#pragma once
// The machine's PAR sheet: returns per unit of total bet, feature
// probabilities, hit frequency, standard deviation and the per-record table,
// computed exactly over every stop combination or by simulation.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/math/par/Enumerate.h"
#include "tools/math/par/LineTable.h"
#include "tools/math/par/Machine.h"

namespace par {

// Long-run share of paid bets returned by the progressive jackpot.
constexpr double kJackpotShare = 0.01;

enum FigureId {
    kLineReturn,
    kScatterReturn,
    kPFreeSpins,
    kPBonus3,
    kPBonus4,
    kPBonus5,
    kBonusReturn,
    kFreeSpinsReturn,
    kJackpotReturn,
    kTotalReturn,
    kHitFrequency,
    kSd,
    kNumFigures
};
extern const char* const kFigureNames[kNumFigures];

struct Figure {
    double value = 0;
    double se = -1;  // standard error of a simulated figure; -1 when exact
};

enum class RecordUnit {
    Line,
    Spin
};

struct RecordRow {
    int record = -1;
    int type = 0;
    RecordUnit unit = RecordUnit::Line;  // hits counted per played line or per spin
    double pay = 0;           // line pay per line, scatter pay per total bet, or mean pick award per line
    double hits = 0;          // (combination, line) pairs or combinations; spins when simulated
    double probability = 0;   // per played line per spin, or per spin
    double contribution = 0;  // return per unit of total bet
    double probabilitySe = -1;
};

struct Sheet {
    int rtp = 0;
    int lines = 0;
    bool simulated = false;
    double combinations = 0;  // stop combinations, or paid spins simulated
    Figure fig[kNumFigures];
    double freeSpinsPerRun = 0;  // expected free spins of a run
    double runReturn = 0;        // expected return of a run, in total bets
    double pDeckSpin = 0;        // chance that a run plays a deck spin
    int deckEntries = 0;
    double seconds = 0;  // wall time spent on this sheet (simulation) or on all (exact)
    int threads = 0;
    std::vector<RecordRow> records;
    // Chance of a paid spin's line and scatter pays (the pick bonus and free
    // spins they start come on top) by bin of credits per line (WinBin); exact
    // sheets only.
    std::vector<double> winBins;
};

// Scatter outcome by scatter symbols in view, for one pay column.
struct ScatterRule {
    bool win[kMaxScatter] = {};
    uint32_t pay[kMaxScatter] = {};
    int32_t code[kMaxScatter] = {};
    int record[kMaxScatter] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool Build(const sMobPaytableData& pt, bool freeSpin, std::string* err);
};

// Mean and second moment of the pick-bonus award (credits per line) after a
// bonus run of length c, with the second round's chance.
void AwardMoments(const Machine& m, int c, long double* mean, long double* second);

// Everything the sheet needs besides the stops: the line tables and
// scatter rules of both pay columns.
struct Rules {
    SymbolMask symbols;
    LineTable base, free;
    bool sameTables = false;
    ScatterRule baseScatter, freeScatter;
    bool Build(const std::vector<const Machine*>& machines, std::string* err, int threads = 2);
};

// The chain of a free-spin run. Values are credits per line after the
// free-spin multiplier; a = E[V; class], b = E[V^2; class].
namespace chain {

using ld = long double;

struct Spin {
    ld pLose = 0;
    ld pWin = 0, aWin = 0, bWin = 0;         // won something, no free spins awarded
    std::map<int, std::array<ld, 3>> award;  // free spins awarded: p, a, b by count
};

struct Moments {
    ld m1 = 0, m2 = 0, spins = 0;  // return, its square, free spins played
};

// A random free spin, from the free-spin enumeration.
Spin FreeSpinDist(const Machine& m, const Rules& rules, const EnumStats& st);
// The third free spin of a run that has won nothing: a losing random spin
// replays reels 1 to 4 from a deck entry, reel 5 keeping its stop; every
// entry counts equally.
Spin DeckSpinDist(const Machine& m, const Rules& rules, const EnumStats& st, const Spin& normal);
// G[R]: the rest of a run with R free spins pending once the deck rule can
// no longer apply, R = 0 .. cap.
std::vector<Moments> RunMoments(const Spin& d, int cap);
// A run that starts with k0 free spins (deck null: no deck rule).
Moments RunFromAward(const Spin& normal, const Spin* deck, const std::vector<Moments>& G, int k0, int cap);

}  // namespace chain

// Exact sheets of machines sharing one paytable; `threads` workers.
bool ComputeExact(const std::vector<const Machine*>& machines, int threads, std::vector<Sheet>* out,
                  std::string* err);

// The exact sheet of the game's machine (the LS model) for one reel set and line count.
bool ComputeExactSheet(int rtp, int lines, int threads, Sheet* out, std::string* err);

// The sheet of one machine from its enumeration (base game and free spins).
Sheet FinishExact(const Machine& m, const Rules& rules, const EnumStats& base, const EnumStats& free);

}  // namespace par
