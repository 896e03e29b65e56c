/*
 * Turns the stop counts of a full enumeration of a slot machine's reels into exact figures:
 * returns, hit frequency, standard deviation and a table per pay record. ComputeExact builds one
 * set of Rules for its machines, enumerates them in groups, and hands each machine's statistics to
 * FinishExact. The statistics come in buckets by scatter count and bonus-run length, so pays that
 * are constant within a bucket are added afterwards by algebra. Free spins are solved as a Markov
 * chain: the outcome classes of one spin come first, then the moments by spins pending, then runs
 * that can reach the deck spin. ComputeExactSheet wraps this for one machine.
 */
#include "tools/math/par/Sheet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "slot/LSMachineData.h"
#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"

namespace par {

// A list shorter than kNumFigures would still compile and leave null pointers at its end, so a new
// figure needs its name here as well.
const char* const kFigureNames[kNumFigures] = {
    "line_return",  "scatter_return",    "p_free_spins",   "p_bonus_3",    "p_bonus_4",     "p_bonus_5",
    "bonus_return", "free_spins_return", "jackpot_return", "total_return", "hit_frequency", "sd",
};

using ld = long double;

// For each scatter count, finds the record that decides its pay and code. The symbol test comes
// before the count test, so a record of a foreign symbol already fails the first pass, whatever
// its count.
bool ScatterRule::Build(const sMobPaytableData& pt, bool freeSpin, std::string* err) {
    for (int sc = 0; sc < kMaxScatter; ++sc) {
        win[sc] = false;
        pay[sc] = 0;
        code[sc] = 0;
        record[sc] = -1;
        const int n = pt.nNumRecords < MOB_MAX_PAY_RECORDS ? pt.nNumRecords : MOB_MAX_PAY_RECORDS;
        for (int i = 0; i < n; ++i) {
            const sMobPayRecord& r = pt.sRecord[i];
            if (r.nType != PAY_TYPE_SCATTER) continue;
            if (r.nSymbol != pt.nScatterSymbol) {
                if (err) *err = "scatter records of a symbol other than the scatter symbol are not handled";
                return false;
            }
            // The first accepted record of a count stands; later ones with the same count are
            // ignored.
            if (win[sc] || r.nCount != sc) continue;
            // Because win[sc] stays false here, a later record with the same count and a nonzero
            // free-spin code can still be taken.
            if (freeSpin && r.nFreeSpinCode == 0) {
                // No award during free spins: the whole scatter record is cleared.
                win[sc] = false;
                pay[sc] = 0;
                code[sc] = 0;
                record[sc] = -1;
                continue;
            }
            const int32_t p = freeSpin ? r.nFreeSpinPay : r.nPay;
            win[sc] = true;
            // A negative pay becomes 0, but win[sc] stays true: the spin still counts as a hit and
            // still rules out the bonus prize.
            pay[sc] = p > 0 ? static_cast<uint32_t>(p) : 0;
            code[sc] = freeSpin ? r.nFreeSpinCode : r.nCode;
            // The index lets FinishExact credit the hits to the row of this record.
            record[sc] = i;
        }
    }
    return true;
}

// Gives the mean and second moment of the prize for a bonus run of length c. The first round is
// always played, the second with chance q, and the two are treated as independent. With a fixed
// 10, then a fixed 20, and round weights 3 and 1, q is 0.25, the mean is 10 + 5 = 15 and the
// second moment is 100 + 100 + 100 = 300.
void AwardMoments(const Machine& m, int c, long double* mean, long double* second) {
    *mean = 0;
    *second = 0;
    // Lengths outside the table yield zero moments, not an error.
    if (c <= 0 || c >= kMaxRun) return;
    const BonusPrizes& b = m.bonus[c];
    // There is room for two rounds, and the loop writes one entry for each k below b.rounds, so
    // b.rounds must not exceed 2.
    ld m1[2] = {0, 0}, m2[2] = {0, 0};
    for (int k = 0; k < b.rounds; ++k) {
        const PrizeRound& r = b.round[k];
        ld w = 0;
        for (size_t i = 0; i < r.weights.size(); ++i) {
            const ld wi = r.weights[i] > 0 ? r.weights[i] : 0;
            w += wi;
            m1[k] += wi * r.values[i];
            m2[k] += wi * static_cast<ld>(r.values[i]) * r.values[i];
        }
        // A round with no positive weight keeps zero moments, which avoids a division by zero.
        if (w > 0) {
            m1[k] /= w;
            m2[k] /= w;
        }
    }
    if (b.rounds < 1) return;
    ld q = 0;  // chance that the second round takes place
    if (b.rounds >= 2) {
        const ld w1 = b.round[0].weight, w2 = b.round[1].weight;
        if (w1 + w2 > 0) q = w2 / (w1 + w2);
    }
    *mean = m1[0] + q * m1[1];
    *second = m2[0] + 2 * m1[0] * q * m1[1] + q * m2[1];
}

// Reads only the first machine's paytable; ComputeExact checks afterwards that the others point to
// the same one. The symbols of all machines are gathered before the tables are built, since the
// tables are built for that mask.
bool Rules::Build(const std::vector<const Machine*>& machines, std::string* err, int threads) {
    if (machines.empty()) {
        if (err) *err = "no machine";
        return false;
    }
    symbols = SymbolMask{};
    for (const Machine* m : machines) symbols.Add(*m);
    const sMobPaytableData& pt = *machines.front()->paytable;
    if (!LineTable::Build(pt, symbols, threads, &base, &free, err)) return false;
    // When the tables agree, one enumeration serves both base game and free spins.
    sameTables = base.SameAs(free);
    return baseScatter.Build(pt, false, err) && freeScatter.Build(pt, true, err);
}

namespace chain {

// The free-spin outcome classes of a random spin.
Spin FreeSpinDist(const Machine& m, const Rules& rules, const EnumStats& st) {
    // Each class holds a probability and the first and second moments of the win restricted to
    // that class, not divided by its probability. Awards are keyed by the number of extra spins.
    Spin d;
    const ld M = m.freeSpinMult;
    const ld cyc = static_cast<ld>(st.cycle);
    const LineTable& table = rules.sameTables ? rules.base : rules.free;
    const ScatterRule& sr = rules.freeScatter;
    for (int sc = 0; sc < kMaxScatter; ++sc) {
        for (int c = 0; c < kMaxRun; ++c) {
            const Bucket& bk = st.b[sc][c];
            if (!bk.n) continue;
            const ld n = static_cast<ld>(bk.n);
            const bool sw = sr.win[sc];
            const ld add =
                static_cast<ld>(table.RunPay(c)) + (sw ? static_cast<ld>(m.lines) * sr.pay[sc] : 0);
            // The pay in add is the same for every spin of the bucket, so the sums can be shifted
            // without revisiting stops. Two spins worth 3 and 5 with add = 10 have sum 8 and sum2
            // 34; s1 becomes 28 and s2 34 + 160 + 200 = 394, which is 13² + 15².
            const ld s1 = static_cast<ld>(bk.sum) + n * add;
            ld s2 = static_cast<ld>(bk.sum2) + 2 * add * static_cast<ld>(bk.sum) + n * add * add;
            ld v1 = s1;
            // A scatter win suppresses the bonus prize. The cross term needs s1 without the prize,
            // so the prize goes into v1 and s1 is left alone.
            if (c > 0 && !sw) {
                ld e1, e2;
                AwardMoments(m, c, &e1, &e2);
                s2 += 2 * e1 * s1 + n * e2;
                v1 += n * e1;
            }
            const ld a = M * v1 / cyc, b = M * M * s2 / cyc;
            // A negative code means an award of that many free spins: -10 adds 10.
            if (sw && sr.code[sc] < 0) {
                auto& e = d.award[-sr.code[sc]];
                e[0] += n / cyc;
                e[1] += a;
                e[2] += b;
            } else if (sw || c > 0) {
                // A bonus run or a scatter win without award counts as a win even if it pays
                // nothing, which matters for the deck rule.
                d.pWin += n / cyc;
                d.aWin += a;
                d.bWin += b;
            } else {
                // Only this bucket kind can lose. Its zero-credit spins are split off, and the
                // whole of a and b goes to the win class because losing spins add nothing to them.
                d.pLose += static_cast<ld>(bk.zero) / cyc;
                d.pWin += static_cast<ld>(bk.n - bk.zero) / cyc;
                d.aWin += a;
                d.bWin += b;
            }
        }
    }
    return d;
}

// The third free spin of a run that has won nothing: a losing random spin
// is replaced by a deck entry on reels 1 to 4, reel 5 keeping its stop (so
// reel 5 is distributed as in the losing random spins). Every entry is dealt
// equally often in the long run.
Spin DeckSpinDist(const Machine& m, const Rules& rules, const EnumStats& st, const Spin& normal) {
    // The win and award classes of a random spin carry over unchanged; only the losing share is
    // dealt out again over the deck. The deck must not be empty, or that share would vanish.
    Spin d = normal;
    d.pLose = 0;
    const ld M = m.freeSpinMult;
    const ld cyc = static_cast<ld>(st.cycle);
    const ld D = static_cast<ld>(m.freeSpinDeck.size());
    for (int p5 = 0; p5 < st.len5; ++p5) {
        ld z = 0;
        // Counts the losing stops that have reel 5 at p5. Scatter counts that win are left out,
        // since those spins do not lose.
        for (int sc = 0; sc < kMaxScatter; ++sc)
            if (!rules.freeScatter.win[sc])
                z += static_cast<ld>(st.quiet[static_cast<size_t>(sc) * static_cast<size_t>(st.len5) +
                                              static_cast<size_t>(p5)]);
        if (z == 0) continue;
        for (const auto& e : m.freeSpinDeck) {
            int32_t stops[kReels] = {e[0], e[1], e[2], e[3], p5};
            const sMobSpinResult r = m.EvaluateStops(stops, true);
            // The losing share at this reel 5 stop is split evenly over the deck: 50 losing stops
            // in a cycle of 1000 with 5 entries give each entry 0.01.
            const ld w = z / cyc / D;
            const ld t = static_cast<ld>(r.TotalCredits());
            const bool scatterWon = r.nScatterRecord >= 0;
            ld v1 = t, v2 = t * t;
            // Same rule as in FreeSpinDist: the bonus prize is paid only without a scatter win.
            if (r.nBonusCount > 0 && !scatterWon) {
                ld e1, e2;
                AwardMoments(m, r.nBonusCount, &e1, &e2);
                v1 += e1;
                v2 += 2 * t * e1 + e2;
            }
            if (r.bFreeSpinScatter && r.nScatterCode < 0) {
                auto& a = d.award[-r.nScatterCode];
                a[0] += w;
                a[1] += w * M * v1;
                a[2] += w * M * M * v2;
            } else if (r.bWon) {
                d.pWin += w;
                d.aWin += w * M * v1;
                d.bWin += w * M * M * v2;
            } else {
                // An entry that wins nothing at this reel 5 stop returns its weight to the losing
                // class, so the total probability is kept.
                d.pLose += w;
            }
        }
    }
    return d;
}

namespace {

// Solves A x = b (partial pivoting).
std::vector<ld> Solve(std::vector<std::vector<ld>> A, std::vector<ld> b) {
    // Both arguments are copies because elimination overwrites them; RunMoments relies on this to
    // reuse its matrix three times. The matrix must be non-singular, as the pivots are divisors.
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        size_t piv = i;
        for (size_t r = i + 1; r < n; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[piv][i])) piv = r;
        std::swap(A[i], A[piv]);
        std::swap(b[i], b[piv]);
        for (size_t r = i + 1; r < n; ++r) {
            const ld f = A[r][i] / A[i][i];
            if (f == 0) continue;
            for (size_t c = i; c < n; ++c) A[r][c] -= f * A[i][c];
            b[r] -= f * b[i];
        }
    }
    std::vector<ld> x(n);
    // Back substitution from the last row up; testing i before the decrement keeps the unsigned
    // index from wrapping inside the loop.
    for (size_t i = n; i-- > 0;) {
        ld s = b[i];
        for (size_t c = i + 1; c < n; ++c) s -= A[i][c] * x[c];
        x[i] = s / A[i][i];
    }
    return x;
}

}  // namespace

// The return of a run of free spins, by free spins pending, once the deck
// rule can no longer apply: G(R) for R = 0 .. cap.
std::vector<Moments> RunMoments(const Spin& d, int cap) {
    // An award can raise the pending count, so G(R) depends on larger states as well as smaller
    // ones and must be solved as a linear system. Row R - 1 stands for R pending spins; G[0], the
    // finished run, keeps its default value.
    std::vector<Moments> G(static_cast<size_t>(cap) + 1);
    if (cap < 1) return G;
    const size_t n = static_cast<size_t>(cap);
    // One spin is used up, k are added, and the cap applies: with cap 20, 18 pending and an award
    // of 5, the next state is 20 and not 22.
    auto nextOf = [cap](int R, int k) { return std::min(R - 1 + k, cap); };
    std::vector<std::vector<ld>> A(n, std::vector<ld>(n, 0));
    for (int R = 1; R <= cap; ++R) {
        auto& row = A[static_cast<size_t>(R - 1)];
        row[static_cast<size_t>(R - 1)] += 1;
        if (R - 1 >= 1) row[static_cast<size_t>(R - 2)] -= d.pLose + d.pWin;
        // An award of 1 leads back to R itself, and several awards can meet at the cap, so the
        // coefficients are accumulated rather than assigned.
        for (const auto& [k, e] : d.award) {
            const int nx = nextOf(R, k);
            if (nx >= 1) row[static_cast<size_t>(nx - 1)] -= e[0];
        }
    }
    // The mean win of one spin is the same in every state, so it fills the whole right side; a
    // right side of ones counts the spins played.
    std::vector<ld> rg(n), rs(n, 1);
    ld a = d.aWin;
    for (const auto& [k, e] : d.award) a += e[1];
    std::fill(rg.begin(), rg.end(), a);
    const std::vector<ld> g = Solve(A, rg);
    const std::vector<ld> s = Solve(A, rs);
    auto gAt = [&](int R) { return R >= 1 ? g[static_cast<size_t>(R - 1)] : 0; };
    // The second moment of this spin X plus the rest Y is E[X²] + 2E[X]E[Y] + E[Y²], taken per
    // class. The last term is the unknown, so the right side needs the means g, which must be
    // solved first.
    std::vector<ld> rh(n);
    for (int R = 1; R <= cap; ++R) {
        ld v = d.bWin + 2 * d.aWin * gAt(R - 1);
        for (const auto& [k, e] : d.award) v += e[2] + 2 * e[1] * gAt(nextOf(R, k));
        rh[static_cast<size_t>(R - 1)] = v;
    }
    const std::vector<ld> h = Solve(A, rh);
    for (int R = 1; R <= cap; ++R)
        G[static_cast<size_t>(R)] = Moments{g[static_cast<size_t>(R - 1)], h[static_cast<size_t>(R - 1)],
                                            s[static_cast<size_t>(R - 1)]};
    return G;
}

namespace {

// One spin from a state, then the state that follows each class.
Moments Step(const Spin& d, const Moments& afterLose, const Moments& afterWin, const std::vector<Moments>& G,
             int after, int cap) {
    // Uses the same expansion as RunMoments, but with separate successors for losing and winning.
    // A losing spin has no win of its own, hence no cross term with afterLose.
    Moments r;
    r.m1 = d.aWin + d.pLose * afterLose.m1 + d.pWin * afterWin.m1;
    r.m2 = d.bWin + 2 * d.aWin * afterWin.m1 + d.pLose * afterLose.m2 + d.pWin * afterWin.m2;
    r.spins = 1 + d.pLose * afterLose.spins + d.pWin * afterWin.spins;
    for (const auto& [k, e] : d.award) {
        const Moments& nx = G[static_cast<size_t>(std::min(after + k, cap))];
        r.m1 += e[1] + e[0] * nx.m1;
        r.m2 += e[2] + 2 * e[1] * nx.m1 + e[0] * nx.m2;
        r.spins += e[0] * nx.spins;
    }
    return r;
}

}  // namespace

// A run that starts with k0 free spins; spins 1 and 2 lose into the next
// early state, spin 3 is the deck spin when a deck exists.
Moments RunFromAward(const Spin& normal, const Spin* deck, const std::vector<Moments>& G, int k0, int cap) {
    k0 = std::min(k0, cap);  // an award never lifts the pending count above the cap
    if (!deck) return G[static_cast<size_t>(k0)];
    // Filled from j = 3 down, because W[j] needs W[j + 1]. Without any win so far, exactly j - 1
    // spins have been used and no award has been added, so j and k0 fix the pending count.
    std::vector<Moments> W(5);  // W[j]: before free spin j, nothing won yet
    for (int j = 3; j >= 1; --j) {
        const int pending = k0 - j + 1;
        // A run of fewer than three spins never reaches this state; with k0 = 2, spin 3 would have
        // 0 pending.
        if (pending <= 0) continue;
        const int after = pending - 1;
        const Moments none{};
        const Moments& win = G[static_cast<size_t>(after)];
        // A loss on the last pending spin ends the run, a loss on spin 1 or 2 moves to the next
        // early state, and a losing deck spin continues in G like any later spin. A win goes to G
        // at once, as the deck rule is then off.
        const Moments& lose = after == 0 ? none : (j < 3 ? W[static_cast<size_t>(j + 1)] : win);
        W[static_cast<size_t>(j)] = Step(j == 3 ? *deck : normal, lose, win, G, after, cap);
    }
    return W[1];
}

}  // namespace chain

// Walks the base buckets, summing credits over all stops, and divides by the cycle and the number
// of lines only at the end, so returns are per credit staked. The free statistics feed only the
// free-spin chain.
Sheet FinishExact(const Machine& m, const Rules& rules, const EnumStats& base, const EnumStats& free) {
    Sheet sh;
    sh.rtp = m.rtp;
    sh.lines = m.lines;
    sh.combinations = static_cast<double>(base.cycle);
    const ld cyc = static_cast<ld>(base.cycle);
    const ld N = m.lines;
    const int cap = m.maxFreeSpins;

    using namespace chain;
    const Spin fsNormal = FreeSpinDist(m, rules, free);
    const bool hasDeck = !m.freeSpinDeck.empty();
    Spin fsDeck;
    if (hasDeck) fsDeck = DeckSpinDist(m, rules, free, fsNormal);
    const std::vector<Moments> G = RunMoments(fsNormal, cap);
    std::map<int, Moments> runs;  // by initial award
    // Solves each distinct award once. Returning a reference is sound because std::map does not
    // move its elements on later insertions.
    auto runOf = [&](int k0) -> const Moments& {
        auto it = runs.find(k0);
        if (it == runs.end())
            it = runs.emplace(k0, RunFromAward(fsNormal, hasDeck ? &fsDeck : nullptr, G, k0, cap)).first;
        return it->second;
    };

    ld line = 0, scatter = 0, bonus = 0, fs = 0, x2 = 0, hits = 0, pFs = 0, pRun[kMaxRun] = {};
    // keptRuns counts every spin with a run of that length, while pRun counts only those whose
    // prize is paid, without a scatter win.
    ld runReturn = 0, runSpins = 0, runCount = 0, keptRuns[kMaxRun] = {}, scatterHits[kMaxScatter] = {};
    const ScatterRule& sr = rules.baseScatter;
    for (int sc = 0; sc < kMaxScatter; ++sc) {
        for (int c = 0; c < kMaxRun; ++c) {
            const Bucket& bk = base.b[sc][c];
            if (!bk.n) continue;
            const ld n = static_cast<ld>(bk.n);
            const bool sw = sr.win[sc];
            const ld runPay = rules.base.RunPay(c), scat = sw ? N * sr.pay[sc] : 0;
            const ld add = runPay + scat;
            const ld s1 = static_cast<ld>(bk.sum) + n * add;
            ld s2 = static_cast<ld>(bk.sum2) + 2 * add * static_cast<ld>(bk.sum) + n * add * add;
            // The fixed pay of a bonus run belongs to the line return; only the drawn prize goes
            // to the bonus return.
            line += static_cast<ld>(bk.sum) + n * runPay;
            scatter += n * scat;
            keptRuns[c] += n;
            if (sw) scatterHits[sc] += n;
            if (c > 0 && !sw) {
                ld e1, e2;
                AwardMoments(m, c, &e1, &e2);
                bonus += n * e1;
                s2 += 2 * e1 * s1 + n * e2;
                pRun[c] += n;
            }
            if (sw && sr.code[sc] < 0) {
                const int k0 = std::min(-sr.code[sc], cap);
                const Moments& f = runOf(k0);
                fs += n * f.m1;
                // s1 is already the full base win here, since a scatter win rules out the bonus
                // prize above.
                s2 += 2 * f.m1 * s1 + n * f.m2;
                pFs += n;
                runReturn += n * f.m1;
                runSpins += n * f.spins;
                runCount += n;
            }
            x2 += s2;
            // Follows the same hit rule as the free spins: a scatter win or run always counts,
            // otherwise only spins with line credits.
            hits += (sw || c > 0) ? n : n - static_cast<ld>(bk.zero);
        }
    }
    auto set = [&](FigureId id, ld v) { sh.fig[id].value = static_cast<double>(v); };
    set(kLineReturn, line / cyc / N);
    set(kScatterReturn, scatter / cyc / N);
    set(kPFreeSpins, pFs / cyc);
    set(kPBonus3, pRun[3] / cyc);
    set(kPBonus4, pRun[4] / cyc);
    set(kPBonus5, pRun[5] / cyc);
    set(kBonusReturn, bonus / cyc / N);
    set(kFreeSpinsReturn, fs / cyc / N);
    set(kJackpotReturn, kJackpotShare);
    // The jackpot share stays out of mean because x2 has no jackpot part; the variance below needs
    // both to describe the same win.
    const ld mean = (line + scatter + bonus + fs) / cyc / N;
    set(kTotalReturn, mean + kJackpotShare);
    set(kHitFrequency, hits / cyc);
    // x2 is in squared credits, hence the division by N * N. Rounding may push a tiny variance
    // below zero, which set() then replaces by 0.
    const ld var = x2 / cyc / (N * N) - mean * mean;
    set(kSd, var > 0 ? std::sqrt(var) : 0);
    if (runCount > 0) {
        sh.freeSpinsPerRun = static_cast<double>(runSpins / runCount);
        sh.runReturn = static_cast<double>(runReturn / runCount / N);
    }
    // Counts become probabilities, and empty bins at the end are dropped, so the vector may be
    // shorter than kWinBins.
    sh.winBins.resize(kWinBins);
    for (int i = 0; i < kWinBins; ++i)
        sh.winBins[static_cast<size_t>(i)] = static_cast<double>(base.winBins[i] / cyc);
    while (!sh.winBins.empty() && sh.winBins.back() == 0) sh.winBins.pop_back();
    sh.deckEntries = static_cast<int>(m.freeSpinDeck.size());
    // A run plays the deck spin when its first three random spins all lose.
    if (hasDeck && !runs.empty() && runs.begin()->first >= 3)
        sh.pDeckSpin = static_cast<double>(fsNormal.pLose * fsNormal.pLose * fsNormal.pLose);

    // The per-record table. Every line sees each reel's strip uniformly, so
    // a line record's hits are the product of the symbol counts per reel.
    const sMobPaytableData& pt = *m.paytable;
    const int nRec = pt.nNumRecords < MOB_MAX_PAY_RECORDS ? pt.nNumRecords : MOB_MAX_PAY_RECORDS;
    std::vector<ld> lineHits(static_cast<size_t>(nRec), 0);
    // Strip symbols are used directly as indices and must be below kSymbolCodes.
    uint64_t count[kReels][kSymbolCodes] = {};
    for (int r = 0; r < kReels; ++r)
        for (uint8_t s : m.strip[r]) ++count[r][s];
    for (int x1 = 0; x1 < kSymbolCodes; ++x1)
        for (int x2s = 0; x2s < kSymbolCodes; ++x2s)
            for (int x3 = 0; x3 < kSymbolCodes; ++x3) {
                // Working by symbols replaces a walk over all stops: counts of 2, 3, 1, 4 and 2 on
                // the five reels stand for 48 stops at once.
                const uint64_t c123 = count[0][x1] * count[1][x2s] * count[2][x3];
                if (!c123) continue;
                const int t = rules.base.Prefix(x1, x2s, x3);
                if (t < 0) continue;
                const int16_t* rec = rules.base.Record(t);
                const uint8_t* run = rules.base.Run(t);
                for (int x4 = 0; x4 < kSymbolCodes; ++x4)
                    for (int x5 = 0; x5 < kSymbolCodes; ++x5) {
                        // Packs the last two symbols into one index, 4 bits for x5: x4 = 3 and x5
                        // = 5 give 53.
                        const size_t k = static_cast<size_t>((x4 << 4) | x5);
                        // Combinations that form a bonus run are skipped, as they are counted per
                        // spin through keptRuns and not per line.
                        if (rec[k] < 0 || run[k]) continue;
                        lineHits[static_cast<size_t>(rec[k])] +=
                            static_cast<ld>(c123 * count[3][x4] * count[4][x5]);
                    }
            }
    for (int i = 0; i < nRec; ++i) {
        const sMobPayRecord& r = pt.sRecord[i];
        RecordRow row;
        row.record = i;
        row.type = r.nType;
        if (r.nType == PAY_TYPE_LINE || r.nType == PAY_TYPE_LINE_NEEDS_WILD) {
            row.unit = RecordUnit::Line;
            row.pay = r.nPay > 0 ? r.nPay : 0;
            // Hits cover all N lines, while the probability is for one line. Pay times that
            // probability is already the return per credit, since N lines are played for N
            // credits.
            row.hits = static_cast<double>(lineHits[static_cast<size_t>(i)] * N);
            row.probability = static_cast<double>(lineHits[static_cast<size_t>(i)] / cyc);
            row.contribution = row.pay * row.probability;
        } else if (r.nType == PAY_TYPE_BONUS_RUN) {
            row.unit = RecordUnit::Spin;
            const int c = r.nCount;
            ld e1 = 0, e2 = 0;
            // Only the record the table names for this run length gets hits; another record of the
            // same length keeps a row without them.
            if (c > 0 && c < kMaxRun && rules.base.RunRecord(c) == i) {
                AwardMoments(m, c, &e1, &e2);
                row.hits = static_cast<double>(keptRuns[c]);
                row.probability = static_cast<double>(keptRuns[c] / cyc);
                row.contribution =
                    static_cast<double>((pRun[c] * e1 + keptRuns[c] * rules.base.RunPay(c)) / cyc / N);
            }
            // Shows the mean prize alone; the run's fixed pay appears only in the contribution.
            row.pay = static_cast<double>(e1);
        } else if (r.nType == PAY_TYPE_SCATTER) {
            row.unit = RecordUnit::Spin;
            // The scatter pays this amount times N, and the return divides by N, so pay times
            // probability is the contribution directly.
            row.pay = r.nPay > 0 ? r.nPay : 0;
            ld h = 0;
            for (int sc = 0; sc < kMaxScatter; ++sc)
                if (sr.record[sc] == i) h += scatterHits[sc];
            row.hits = static_cast<double>(h);
            row.probability = static_cast<double>(h / cyc);
            row.contribution = row.pay * row.probability;
        } else {
            continue;
        }
        sh.records.push_back(row);
    }
    return sh;
}

// Sheets come out in the order of machines. Every failure happens before the first push_back, so
// out is empty when false is returned.
bool ComputeExact(const std::vector<const Machine*>& machines, int threads, std::vector<Sheet>* out,
                  std::string* err) {
    const auto t0 = std::chrono::steady_clock::now();
    out->clear();
    Rules rules;
    if (!rules.Build(machines, err, threads)) return false;
    for (const Machine* m : machines) {
        // Pointers are compared, not contents: two equal copies of a paytable are refused.
        if (m->paytable != machines.front()->paytable) {
            if (err) *err = "machines with different paytables";
            return false;
        }
    }
    // Machines that share reels 2 to 5 and the lines are enumerated together.
    std::vector<EnumStats> base(machines.size()), free(machines.size());
    std::vector<bool> done(machines.size(), false);
    for (size_t i = 0; i < machines.size(); ++i) {
        if (done[i]) continue;
        std::vector<const Machine*> group;
        // idx maps places in the group back to machines. If machines 0 and 2 share a tail and 1
        // does not, st[1] of the first group belongs to base[2].
        std::vector<size_t> idx;
        for (size_t j = i; j < machines.size(); ++j) {
            if (!done[j] && ShareTail(*machines[i], *machines[j])) {
                group.push_back(machines[j]);
                idx.push_back(j);
                done[j] = true;
            }
        }
        // The scatter pays per line, so its credits are scaled by the group's common line count.
        // Only the base enumeration receives them.
        uint32_t scatterCredits[kMaxScatter] = {};
        for (int sc = 0; sc < kMaxScatter; ++sc)
            if (rules.baseScatter.win[sc])
                scatterCredits[sc] = rules.baseScatter.pay[sc] * static_cast<uint32_t>(group.front()->lines);
        std::vector<EnumStats> st;
        if (!EnumerateGroup(group, rules.base, threads, &st, scatterCredits)) return false;
        for (size_t k = 0; k < idx.size(); ++k) base[idx[k]] = st[k];
        if (rules.sameTables) {
            for (size_t k = 0; k < idx.size(); ++k) free[idx[k]] = st[k];
        } else {
            if (!EnumerateGroup(group, rules.free, threads, &st)) return false;
            for (size_t k = 0; k < idx.size(); ++k) free[idx[k]] = st[k];
        }
    }
    for (size_t i = 0; i < machines.size(); ++i)
        out->push_back(FinishExact(*machines[i], rules, base[i], free[i]));
    // The time covers the whole batch, so each sheet reports the same figure, not its own share.
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (Sheet& s : *out) {
        s.seconds = secs;
        s.threads = threads;
    }
    return true;
}

}  // namespace par

namespace par {

// The evaluator must be initialised before MakeMachine receives it. err must point to a string,
// and *out is written only on success.
bool ComputeExactSheet(int rtp, int lines, int threads, Sheet* out, std::string* err) {
    CLSMathModel model;
    CMobWinEvaluator evaluator;
    if (!evaluator.Init(model.GetPaytableData(), LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection,
                        LS_NUM_PAYLINES)) {
        *err = "the evaluator cannot serve the paytable";
        return false;
    }
    Machine machine;
    if (!MakeMachine(model, rtp, lines, g_nLineSymbolIntersection, LS_NUM_PAYLINES, evaluator, &machine, err))
        return false;
    std::vector<Sheet> sheets;
    if (!ComputeExact({&machine}, threads, &sheets, err) || sheets.size() != 1) return false;
    *out = sheets.front();
    return true;
}

}  // namespace par
