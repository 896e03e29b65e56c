/*
 * Counts the outcomes of every stop combination of a group of machines that differ only in reel 1.
 * Worker threads take pairs of a distinct reel-1 window and a reel-2 stop, and loop over reel 3.
 * For each such prefix they find the lines that can still pay, lay their credits out on a grid of
 * reel-4 and reel-5 stops and sweep it into per-window statistics. Prefixes with no such line are
 * merely counted and added in bulk at the end. Each machine's totals are then the sum of its own
 * windows, one per reel-1 stop.
 */
#include "tools/math/par/Enumerate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <thread>

namespace par {

// Tabulates each reel by row and stop, so the inner loops read plain byte arrays instead of
// calling SymbolAt.
void Windows::Build(const Machine& m) {
    const int scatterSymbol = m.paytable->nScatterSymbol;
    for (int r = 0; r < kReels; ++r) {
        len[r] = m.len[r];
        scatter[r].assign(static_cast<size_t>(len[r]), 0);
        for (int k = 0; k < kRows; ++k) {
            sym[r][k].resize(static_cast<size_t>(len[r]));
            for (int p = 0; p < len[r]; ++p) {
                const int s = m.SymbolAt(r, p, k);
                sym[r][k][static_cast<size_t>(p)] = static_cast<uint8_t>(s);
                // Counts over the rows of one window: two scatters in view at stop p leave 2 here.
                if (s == scatterSymbol) ++scatter[r][static_cast<size_t>(p)];
            }
        }
    }
}

// Looks up each played line by its symbols on the first three reels and keeps those that can still
// give something. The caller provides room in out for every entry of m.rows; the return value is
// how many were filled.
int CollectAlive(const Machine& m, const LineTable& t, const uint8_t* w1, const uint8_t* w2,
                 const uint8_t* w3, AliveLine* out) {
    int n = 0;
    for (const auto& row : m.rows) {
        const int ti = t.Prefix(w1[row[0]], w2[row[1]], w3[row[2]]);
        // A negative index means that no symbols on reels 4 and 5 can bring this line a credit or
        // a run; AddDead relies on that.
        if (ti < 0) continue;
        out[n++] =
            AliveLine{static_cast<uint16_t>(ti), row[3], row[4], static_cast<uint8_t>(t.HasRun(ti) ? 1 : 0)};
    }
    return n;
}

// Both grids hold one cell per pair of stops, at p4 * L5 + p5. Credits add up over the lines,
// while run keeps the longest one.
void FillGrid(const Windows& w, const LineTable& t, const AliveLine* alive, int numAlive, uint32_t* credits,
              uint8_t* run) {
    const int L4 = w.len[3], L5 = w.len[4];
    const size_t cells = static_cast<size_t>(L4) * static_cast<size_t>(L5);
    // The worker reuses its buffers for each prefix, so old values must go first.
    std::fill(credits, credits + cells, 0u);
    std::fill(run, run + cells, uint8_t{0});
    for (int i = 0; i < numAlive; ++i) {
        const AliveLine& a = alive[i];
        const uint8_t* s4 = w.sym[3][a.row4].data();
        const uint8_t* s5 = w.sym[4][a.row5].data();
        const uint32_t* pay = t.Pay(a.table);
        for (int p4 = 0; p4 < L4; ++p4) {
            // Tables have 16 entries per reel-4 symbol, so symbols 3 and 5 read entry 3 * 16 + 5 =
            // 53. Symbol numbers must stay below 16.
            const uint32_t* row = pay + (s4[p4] << 4);
            uint32_t* out = credits + static_cast<size_t>(p4) * static_cast<size_t>(L5);
            for (int p5 = 0; p5 < L5; ++p5) out[p5] += row[s5[p5]];
        }
        if (a.hasRun) {
            const uint8_t* len = t.Run(a.table);
            for (int p4 = 0; p4 < L4; ++p4) {
                const uint8_t* row = len + (s4[p4] << 4);
                uint8_t* out = run + static_cast<size_t>(p4) * static_cast<size_t>(L5);
                // Runs of 3 and 5 on two lines leave 5 in the cell.
                for (int p5 = 0; p5 < L5; ++p5) out[p5] = std::max(out[p5], row[s5[p5]]);
            }
        }
    }
}

void EnumStats::Reset(int n5) {
    cycle = 0;
    for (auto& row : b)
        for (auto& x : row) x = Bucket{};
    len5 = n5;
    std::fill(std::begin(winBins), std::end(winBins), 0);
    // One row of n5 reel-5 stops for each scatter count, addressed as scatters * n5 + stop.
    quiet.assign(static_cast<size_t>(kMaxScatter) * static_cast<size_t>(n5), 0);
}

void EnumStats::Add(const EnumStats& o) {
    cycle += o.cycle;
    for (int s = 0; s < kMaxScatter; ++s) {
        for (int c = 0; c < kMaxRun; ++c) {
            b[s][c].n += o.b[s][c].n;
            b[s][c].zero += o.b[s][c].zero;
            b[s][c].sum += o.b[s][c].sum;
            b[s][c].sum2 += o.b[s][c].sum2;
        }
    }
    for (int i = 0; i < kWinBins; ++i) winBins[i] += o.winBins[i];
    // Goes only as far as the shorter array, so the target needs a Reset with the same n5 before
    // anything is added.
    for (size_t i = 0; i < quiet.size() && i < o.quiet.size(); ++i) quiet[i] += o.quiet[i];
}

// Tells whether two machines may share one enumeration: same lines, same paytable object and same
// strips on every reel but the first.
bool ShareTail(const Machine& a, const Machine& b) {
    if (a.rows != b.rows || a.paytable != b.paytable) return false;
    for (int r = 1; r < kReels; ++r)
        if (a.strip[r] != b.strip[r]) return false;
    return true;
}

namespace {

// Sums of one combination of the first three reels, kept in 64 bits until
// they are added to the 128-bit totals.
struct Local {
    uint64_t n[kMaxScatter * kMaxRun];
    uint64_t zero[kMaxScatter * kMaxRun];
    uint64_t sum[kMaxScatter * kMaxRun];
    uint64_t sum2[kMaxScatter * kMaxRun];
    uint64_t win[kWinBins];
};

// Everything one reel-1 window accumulates: its stats, and how many of its
// prefixes could not win anything on a line, by scatters on reels 1 to 3.
struct WindowAcc {
    EnumStats st;
    uint64_t dead[kMaxScatter] = {};
};

// Sorts every cell of the grid into a bucket by scatter count and run length. s123 is the scatter
// count of the first three reels, to which each stop adds its own.
void SweepPrefix(const Windows& w, int s123, const uint32_t* credits, const uint8_t* run,
                 const uint32_t* scatterCredits, EnumStats& st, Local& loc) {
    const int L4 = w.len[3], L5 = w.len[4];
    std::fill(std::begin(loc.win), std::end(loc.win), 0);
    std::fill(std::begin(loc.n), std::end(loc.n), 0);
    std::fill(std::begin(loc.zero), std::end(loc.zero), 0);
    std::fill(std::begin(loc.sum), std::end(loc.sum), 0);
    std::fill(std::begin(loc.sum2), std::end(loc.sum2), 0);
    const uint8_t* sc4 = w.scatter[3].data();
    const uint8_t* sc5 = w.scatter[4].data();
    uint64_t* quiet = st.quiet.data();
    for (int p4 = 0; p4 < L4; ++p4) {
        const int s4 = s123 + sc4[p4];
        const uint32_t* t = credits + static_cast<size_t>(p4) * static_cast<size_t>(L5);
        const uint8_t* c = run + static_cast<size_t>(p4) * static_cast<size_t>(L5);
        for (int p5 = 0; p5 < L5; ++p5) {
            const int sc = s4 + sc5[p5];
            const int k = sc * kMaxRun + c[p5];
            const uint64_t v = t[p5];
            ++loc.n[k];
            // The win bins take line and scatter credits together, whereas sum and sum2 below take
            // line credits alone.
            ++loc.win[WinBin(v + scatterCredits[sc])];
            loc.sum[k] += v;
            // v is 64 bits wide for the square: 100,000 credits already give 10,000,000,000.
            loc.sum2[k] += v * v;
            if (v == 0) {
                ++loc.zero[k];
                // Quiet cells have neither a line credit nor a run; they are kept by reel-5 stop
                // as well as by scatter count.
                if (c[p5] == 0)
                    ++quiet[static_cast<size_t>(sc) * static_cast<size_t>(L5) + static_cast<size_t>(p5)];
            }
        }
    }
    for (int i = 0; i < kWinBins; ++i) st.winBins[i] += loc.win[i];
    for (int s = 0; s < kMaxScatter; ++s) {
        for (int cc = 0; cc < kMaxRun; ++cc) {
            const int k = s * kMaxRun + cc;
            // Most useful when few buckets occur, as it spares the wide additions for the empty
            // ones.
            if (!loc.n[k]) continue;
            Bucket& bk = st.b[s][cc];
            bk.n += loc.n[k];
            bk.zero += loc.zero[k];
            bk.sum += loc.sum[k];
            bk.sum2 += loc.sum2[k];
        }
    }
    st.cycle += static_cast<uint64_t>(L4) * static_cast<uint64_t>(L5);
}

// The prefixes that cannot win on any line: every (p4, p5) is a combination
// with no line credit and no bonus run.
void AddDead(const Windows& w, const uint64_t* dead, const uint32_t* scatterCredits, EnumStats& st) {
    const int L4 = w.len[3], L5 = w.len[4];
    for (int s = 0; s < kMaxScatter; ++s) {
        const uint64_t d = dead[s];
        if (!d) continue;
        for (int p4 = 0; p4 < L4; ++p4) {
            for (int p5 = 0; p5 < L5; ++p5) {
                const int sc =
                    s + w.scatter[3][static_cast<size_t>(p4)] + w.scatter[4][static_cast<size_t>(p5)];
                // No run means column 0, and with zero line credits sum and sum2 need no change.
                Bucket& bk = st.b[sc][0];
                st.winBins[WinBin(scatterCredits[sc])] += d;
                bk.n += d;
                bk.zero += d;
                st.quiet[static_cast<size_t>(sc) * static_cast<size_t>(L5) + static_cast<size_t>(p5)] += d;
            }
        }
        st.cycle += d * static_cast<uint64_t>(L4) * static_cast<uint64_t>(L5);
    }
}

}  // namespace

// Fills one EnumStats per machine, in their order. Machines that do not share reels 2 to 5 give
// false and an empty out; an empty list is a success with no results.
bool EnumerateGroup(const std::vector<const Machine*>& machines, const LineTable& table, int threads,
                    std::vector<EnumStats>* out, const uint32_t* scatterCredits) {
    out->clear();
    static const uint32_t kNoScatterCredits[kMaxScatter] = {};
    // Without scatter credits the win bins count line credits alone.
    if (!scatterCredits) scatterCredits = kNoScatterCredits;
    if (machines.empty()) return true;
    const Machine& m0 = *machines.front();
    for (const Machine* m : machines)
        if (!ShareTail(m0, *m)) return false;
    Windows w;
    // Reels 2 to 5 are the same for all machines, so the first one's windows serve the group; reel
    // 1 is read from distinct instead.
    w.Build(m0);

    // Distinct reel-1 windows (symbols and scatter count) over all machines.
    std::map<std::array<uint8_t, kRows>, int> index;
    std::vector<std::array<uint8_t, kRows>> distinct;
    std::vector<std::vector<int>> windowOf(machines.size());
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine& m = *machines[i];
        for (int p = 0; p < m.len[0]; ++p) {
            std::array<uint8_t, kRows> key{};
            for (int k = 0; k < kRows; ++k)
                key[static_cast<size_t>(k)] = static_cast<uint8_t>(m.SymbolAt(0, p, k));
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, static_cast<int>(distinct.size())).first;
                distinct.push_back(key);
            }
            // Keeps one entry per stop, repeats included, which later gives each window its
            // weight.
            windowOf[i].push_back(it->second);
        }
    }
    const int scatterSymbol = m0.paytable->nScatterSymbol;
    const int L2 = w.len[1], L3 = w.len[2], L5 = w.len[4];
    // An item is a window and a reel-2 stop in one number: with L2 = 30, item 65 is window 2 at
    // stop 5.
    const int items = static_cast<int>(distinct.size()) * L2;
    if (threads < 1) threads = 1;
    if (threads > items) threads = items;

    // Each worker adds to its own set of windows, so the item counter is the only thing they all
    // write and no lock is needed.
    std::vector<std::vector<WindowAcc>> acc(static_cast<size_t>(threads));
    std::atomic<int> next{0};
    auto work = [&](int id) {
        std::vector<WindowAcc>& mine = acc[static_cast<size_t>(id)];
        mine.resize(distinct.size());
        for (auto& a : mine) a.st.Reset(L5);
        std::vector<uint32_t> credits(static_cast<size_t>(w.len[3]) * static_cast<size_t>(L5));
        std::vector<uint8_t> run(credits.size());
        std::vector<AliveLine> alive(m0.rows.size());
        Local loc;
        for (;;) {
            const int item = next.fetch_add(1);
            if (item >= items) break;
            const int wi = item / L2, p2 = item % L2;
            const uint8_t* w1 = distinct[static_cast<size_t>(wi)].data();
            int s1 = 0;
            for (int k = 0; k < kRows; ++k) s1 += w1[k] == scatterSymbol ? 1 : 0;
            const uint8_t w2[kRows] = {w.sym[1][0][static_cast<size_t>(p2)],
                                       w.sym[1][1][static_cast<size_t>(p2)],
                                       w.sym[1][2][static_cast<size_t>(p2)]};
            const int s12 = s1 + w.scatter[1][static_cast<size_t>(p2)];
            WindowAcc& a = mine[static_cast<size_t>(wi)];
            for (int p3 = 0; p3 < L3; ++p3) {
                const uint8_t w3[kRows] = {w.sym[2][0][static_cast<size_t>(p3)],
                                           w.sym[2][1][static_cast<size_t>(p3)],
                                           w.sym[2][2][static_cast<size_t>(p3)]};
                const int s123 = s12 + w.scatter[2][static_cast<size_t>(p3)];
                const int n = CollectAlive(m0, table, w1, w2, w3, alive.data());
                if (n == 0) {
                    // One increment stands for all L4 * L5 combinations behind this prefix.
                    ++a.dead[s123];
                    continue;
                }
                FillGrid(w, table, alive.data(), n, credits.data(), run.data());
                SweepPrefix(w, s123, credits.data(), run.data(), scatterCredits, a.st, loc);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    // The calling thread works as number 0, which is why the pool starts at 1.
    work(0);
    for (auto& t : pool) t.join();

    std::vector<EnumStats> perWindow(distinct.size());
    for (size_t wi = 0; wi < distinct.size(); ++wi) {
        perWindow[wi].Reset(L5);
        uint64_t dead[kMaxScatter] = {};
        for (auto& a : acc) {
            perWindow[wi].Add(a[wi].st);
            for (int s = 0; s < kMaxScatter; ++s) dead[s] += a[wi].dead[s];
        }
        // The dead counts are summed over the workers first, so the slow expansion over reels 4
        // and 5 runs once per window.
        AddDead(w, dead, scatterCredits, perWindow[wi]);
    }
    out->resize(machines.size());
    for (size_t i = 0; i < machines.size(); ++i) {
        (*out)[i].Reset(L5);
        // A window seen at three stops is added three times, so cycle ends up as the product of
        // the machine's five reel lengths.
        for (int wi : windowOf[i]) (*out)[i].Add(perWindow[static_cast<size_t>(wi)]);
    }
    return true;
}

}  // namespace par
