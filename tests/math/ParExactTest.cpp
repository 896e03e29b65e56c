// The exact sheet against playing every combination through the game's
// evaluation, and the free-spin chain against an independent forward
// propagation of the run's states.

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "ParTestSupport.h"
#include "tools/math/par/Enumerate.h"
#include "tools/math/par/Sheet.h"

namespace {

using partest::Shared;
using ld = long double;

// Per-combination totals of the small machine played through the game.
struct Played {
    // runs[n] counts the spins whose pick bonus is played on a run of n. The run length is the
    // index itself, so it has to stay below kMaxRun.
    uint64_t cycle = 0, hits = 0, freeSpins = 0, runs[par::kMaxRun] = {};
    // Raw credits summed over the whole cycle. A return comes out only after dividing by both the
    // number of combinations and the number of lines.
    ld line = 0, scatter = 0, bonus = 0;
    // Indexed by pay-record number and added to across the whole cycle, because the same array
    // goes into every EvaluateStops call.
    std::vector<uint64_t> recordHits;
};

Played PlayAll(const par::Machine& m, CMobMathModel& model) {
    Played p;
    // The array must have its full size before the loop, since EvaluateStops gets only a raw
    // pointer and cannot grow it.
    p.recordHits.assign(static_cast<size_t>(m.paytable->nNumRecords), 0);
    partest::ForEachStops(m, [&](const int32_t* s) {
        const sMobSpinResult r = m.EvaluateStops(s, false, p.recordHits.data());
        ++p.cycle;
        p.hits += r.bWon;
        p.line += static_cast<ld>(r.nLineCredits);
        p.scatter += static_cast<ld>(r.nScatterCredits);
        // A negative scatter code holds a free-spin award with its sign turned: the spread test
        // below reads -10 as ten spins.
        if (r.bFreeSpinScatter && r.nScatterCode < 0) ++p.freeSpins;
        // The pick bonus is played when no scatter won on the same spin.
        if (r.nBonusCount > 0 && r.nScatterRecord < 0) {
            ++p.runs[r.nBonusCount];
            // The average stands in for the picks themselves, so the total stays an exact
            // expectation with no random draw in it.
            p.bonus += static_cast<ld>(model.GetAverageBonusAward(r.nBonusCount));
        }
    });
    return p;
}

TEST(ParExact, SmallMachineSheetEqualsPlayingEveryCombination) {
    for (int lines : {50, 7}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        const par::Machine m = Shared().Small(lines, false);
        std::vector<par::Sheet> sheets;
        std::string err;
        ASSERT_TRUE(par::ComputeExact({&m}, 2, &sheets, &err)) << err;
        const par::Sheet& s = sheets.at(0);
        const Played p = PlayAll(m, Shared().model);
        const ld cyc = static_cast<ld>(p.cycle), N = lines;
        ASSERT_EQ(s.combinations, static_cast<double>(p.cycle));
        const struct {
            par::FigureId id;
            ld want;
        } figures[] = {
            {par::kLineReturn, p.line / cyc / N},
            {par::kScatterReturn, p.scatter / cyc / N},
            {par::kPFreeSpins, static_cast<ld>(p.freeSpins) / cyc},
            {par::kPBonus3, static_cast<ld>(p.runs[3]) / cyc},
            {par::kPBonus4, static_cast<ld>(p.runs[4]) / cyc},
            {par::kPBonus5, static_cast<ld>(p.runs[5]) / cyc},
            {par::kBonusReturn, p.bonus / cyc / N},
            {par::kHitFrequency, static_cast<ld>(p.hits) / cyc},
        };
        for (const auto& f : figures) {
            EXPECT_NEAR(s.fig[f.id].value, static_cast<double>(f.want), 1e-12) << par::kFigureNames[f.id];
            // A figure that is zero on both sides would agree without proving anything, so the
            // strips must produce each of these events at least once.
            EXPECT_GT(f.want, 0) << par::kFigureNames[f.id] << " is not exercised by the small strips";
        }
        for (const par::RecordRow& r : s.records) {
            if (r.type == PAY_TYPE_BONUS_RUN)
                continue;  // the game counts every bonus line, the sheet the kept run
            // Counts are whole numbers that a double holds exactly at this size, so they are
            // compared without a tolerance.
            EXPECT_EQ(r.hits, static_cast<double>(p.recordHits[static_cast<size_t>(r.record)]))
                << "record " << r.record;
        }
    }
}

TEST(ParExact, SmallMachineSpreadEqualsPlayingEveryCombination) {
    // The paid spin's return with its pick bonus and its whole free-spin run,
    // the run's moments taken from the chain (checked on its own below).
    par::Machine m = Shared().Small(50, true);
    // Set before anything is computed, so that the sheet and the chain calls below work under the
    // same cap. A low cap makes it bind: with 8 spins left after a spin, 7 more give 12 instead of
    // 15.
    m.maxFreeSpins = 12;
    std::vector<par::Sheet> sheets;
    std::string err;
    ASSERT_TRUE(par::ComputeExact({&m}, 2, &sheets, &err)) << err;
    par::Rules rules;
    ASSERT_TRUE(rules.Build({&m}, &err)) << err;
    std::vector<par::EnumStats> st;
    ASSERT_TRUE(par::EnumerateGroup({&m}, rules.base, 2, &st));
    // The order matters: the deck spin is built on the normal spin's distribution, and the moments
    // table G on the normal spin and the cap.
    const par::chain::Spin normal = par::chain::FreeSpinDist(m, rules, st.at(0));
    const par::chain::Spin deck = par::chain::DeckSpinDist(m, rules, st.at(0), normal);
    const auto G = par::chain::RunMoments(normal, m.maxFreeSpins);
    ld x1 = 0, x2 = 0, fs = 0, cycle = 0;
    partest::ForEachStops(m, [&](const int32_t* s) {
        const sMobSpinResult r = m.EvaluateStops(s, false);
        const ld t = static_cast<ld>(r.TotalCredits());
        // v1 and v2 are the expected award and expected squared award of this one combination.
        // Without a bonus or a run the award is fixed, so they are simply t and its square.
        ld v1 = t, v2 = t * t;
        if (r.nBonusCount > 0 && r.nScatterRecord < 0) {
            ld e1, e2;
            par::AwardMoments(m, r.nBonusCount, &e1, &e2);
            v1 += e1;
            // The second moment of a fixed t plus a random award: t squared, plus 2t times the
            // mean, plus the award's own second moment. With t = 10, e1 = 5 and e2 = 30 it is 100
            // + 100 + 30 = 230.
            v2 += 2 * t * e1 + e2;
        }
        if (r.bFreeSpinScatter && r.nScatterCode < 0) {
            const par::chain::Moments f =
                par::chain::RunFromAward(normal, &deck, G, -r.nScatterCode, m.maxFreeSpins);
            v1 += f.m1;
            // The cross term uses t and not v1. That is enough because the pick bonus needs
            // nScatterRecord below zero, so it is not added on a combination where a scatter won.
            v2 += 2 * t * f.m1 + f.m2;
            fs += f.m1;
        }
        x1 += v1;
        x2 += v2;
        cycle += 1;
    });
    const ld N = m.lines, mean = x1 / cycle / N;
    // Credits scale with the lines, so the second moment is divided by N squared. With 50 lines,
    // an average award of 45 and an average square of 25000, the mean is 0.9 and the deviation the
    // root of 10 - 0.81, about 3.03.
    const double sd = static_cast<double>(std::sqrt(x2 / cycle / (N * N) - mean * mean));
    const par::Sheet& sh = sheets.at(0);
    EXPECT_NEAR(sh.fig[par::kFreeSpinsReturn].value / static_cast<double>(fs / cycle / N), 1.0, 1e-12);
    // The sheet's total includes a fixed jackpot share that no stop combination pays, so it is
    // taken off before comparing.
    EXPECT_NEAR(sh.fig[par::kTotalReturn].value - par::kJackpotShare, static_cast<double>(mean), 1e-9);
    EXPECT_NEAR(sh.fig[par::kSd].value / sd, 1.0, 1e-12);
    EXPECT_GT(fs, 0);
}

TEST(ParExact, QuietCombinationsByReelFiveStopEqualPlayingThem) {
    const par::Machine m = Shared().Small(50, false);
    par::Rules rules;
    std::string err;
    ASSERT_TRUE(rules.Build({&m}, &err)) << err;
    std::vector<par::EnumStats> st;
    ASSERT_TRUE(par::EnumerateGroup({&m}, rules.base, 1, &st));
    // One flat table with a row per scatter count and a column per stop of reel five. With 10
    // stops on that reel, 2 scatters at stop 3 are counted in cell 23.
    std::vector<uint64_t> want(static_cast<size_t>(par::kMaxScatter * m.len[4]), 0);
    partest::ForEachStops(m, [&](const int32_t* s) {
        const sMobSpinResult r = m.EvaluateStops(s, false);
        // Quiet means no line credits and no bonus run. A scatter may still have won, which is why
        // the counts are kept apart by scatter count.
        if (r.nLineCredits == 0 && r.nBonusCount == 0) {
            int sc = 0;
            // The scatters are counted from the visible symbols and not taken from the spin
            // result, which keeps the expected table independent of the scatter rule.
            for (int reel = 0; reel < par::kReels; ++reel)
                for (int k = 0; k < par::kRows; ++k)
                    sc += m.SymbolAt(reel, s[reel], k) == m.paytable->nScatterSymbol;
            ++want[static_cast<size_t>(sc * m.len[4] + s[4])];
        }
    });
    EXPECT_EQ(st.at(0).quiet, want);
}

TEST(ParExact, ReelSetsSweptTogetherEqualEachAlone) {
    const par::Machine a = Shared().Make(92, 50), b = Shared().Make(98, 50);
    par::Rules rules;
    std::string err;
    ASSERT_TRUE(rules.Build({&a, &b}, &err)) << err;
    std::vector<par::EnumStats> both, one, two;
    ASSERT_TRUE(par::EnumerateGroup({&a, &b}, rules.base, 2, &both));
    ASSERT_TRUE(par::EnumerateGroup({&a}, rules.base, 1, &one));
    ASSERT_TRUE(par::EnumerateGroup({&b}, rules.base, 2, &two));
    const par::EnumStats* alone[2] = {&one.at(0), &two.at(0)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(both[static_cast<size_t>(i)].cycle, 46062675u);
        EXPECT_EQ(both[static_cast<size_t>(i)].quiet, alone[i]->quiet);
        for (int sc = 0; sc < par::kMaxScatter; ++sc)
            for (int c = 0; c < par::kMaxRun; ++c) {
                const par::Bucket &x = both[static_cast<size_t>(i)].b[sc][c], &y = alone[i]->b[sc][c];
                // Sweeping sets together must not change a bucket at all, so the fields are
                // compared exactly and not within a tolerance.
                EXPECT_TRUE(x.n == y.n && x.zero == y.zero && x.sum == y.sum && x.sum2 == y.sum2)
                    << "set " << i << " scatter " << sc << " run " << c;
            }
    }
}

// The spin's class distribution played through the game: every
// combination, or for the deck spin a losing one replaced by each entry.
par::chain::Spin PlaySpins(const par::Machine& m, bool deckSpin) {
    par::chain::Spin d;
    const ld M = m.freeSpinMult;
    ld cycle = 0;
    // Files one result under award, win or loss with weight w. The pick bonus is folded in first,
    // because it belongs to whichever class the spin ends in.
    auto add = [&](const sMobSpinResult& r, ld w) {
        ld v1 = static_cast<ld>(r.TotalCredits()), v2 = v1 * v1;
        if (r.nBonusCount > 0 && r.nScatterRecord < 0) {
            ld e1, e2;
            par::AwardMoments(m, r.nBonusCount, &e1, &e2);
            // v2 is updated before v1, since the cross term needs the credits without the bonus.
            v2 += 2 * v1 * e1 + e2;
            v1 += e1;
        }
        if (r.bFreeSpinScatter && r.nScatterCode < 0) {
            // Keyed by the number of spins won, holding probability, first moment and second
            // moment. This class is tested before bWon because a winning scatter also sets bWon
            // and would otherwise be filed as a plain win.
            auto& a = d.award[-r.nScatterCode];
            a[0] += w;
            a[1] += w * M * v1;
            a[2] += w * M * M * v2;
        } else if (r.bWon) {
            d.pWin += w;
            // The multiplier enters the first moment once and the second moment squared: at 3
            // times, an award of 10 adds 30 and 900.
            d.aWin += w * M * v1;
            d.bWin += w * M * M * v2;
        } else {
            d.pLose += w;
        }
    };
    partest::ForEachStops(m, [&](const int32_t* s) {
        cycle += 1;
        const sMobSpinResult r = m.EvaluateStops(s, true);
        if (!deckSpin || r.bWon) {
            add(r, 1);
            return;
        }
        for (const auto& e : m.freeSpinDeck) {
            // A deck entry gives the stops of reels one to four, while reel five keeps the stop of
            // the losing spin it replaces.
            const int32_t t[par::kReels] = {e[0], e[1], e[2], e[3], s[4]};
            // The entries share the weight of the one combination they replace: four entries count
            // a quarter each. An empty deck would drop the combination, and the probabilities
            // would no longer add up to one.
            add(m.EvaluateStops(t, true), 1.0L / static_cast<ld>(m.freeSpinDeck.size()));
        }
    });
    // The moments are divided by the whole cycle and not by the wins, so they already carry the
    // probability. If 5 of 100 combinations pay 30, pWin is 0.05 and aWin is 1.5.
    d.pLose /= cycle;
    d.pWin /= cycle;
    d.aWin /= cycle;
    d.bWin /= cycle;
    for (auto& [k, a] : d.award)
        for (ld& x : a) x /= cycle;
    return d;
}

void ExpectSameSpin(const par::chain::Spin& x, const par::chain::Spin& y) {
    EXPECT_NEAR(static_cast<double>(x.pLose), static_cast<double>(y.pLose), 1e-12);
    EXPECT_NEAR(static_cast<double>(x.pWin), static_cast<double>(y.pWin), 1e-12);
    EXPECT_NEAR(static_cast<double>(x.aWin), static_cast<double>(y.aWin), 1e-9);
    EXPECT_NEAR(static_cast<double>(x.bWin), static_cast<double>(y.bWin), 1e-6);
    // With equal sizes, finding each key of x in y proves that the key sets match. A missing key
    // makes at() throw, which fails the test too.
    ASSERT_EQ(x.award.size(), y.award.size());
    for (const auto& [k, a] : x.award)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(static_cast<double>(a[static_cast<size_t>(i)]),
                        static_cast<double>(y.award.at(k)[static_cast<size_t>(i)]), 1e-6);
}

TEST(ParChain, FreeSpinAndDeckSpinDistributionsEqualPlayingThem) {
    const par::Machine m = Shared().Small(50, true);
    par::Rules rules;
    std::string err;
    ASSERT_TRUE(rules.Build({&m}, &err)) << err;
    std::vector<par::EnumStats> st;
    // The chain describes free spins, so the free-spin tables are enumerated unless they are the
    // same as the base ones.
    ASSERT_TRUE(par::EnumerateGroup({&m}, rules.sameTables ? rules.base : rules.free, 2, &st));
    const par::chain::Spin normal = par::chain::FreeSpinDist(m, rules, st.at(0));
    ExpectSameSpin(normal, PlaySpins(m, false));
    ExpectSameSpin(par::chain::DeckSpinDist(m, rules, st.at(0), normal), PlaySpins(m, true));
    EXPECT_GT(normal.pLose, 0);
    EXPECT_FALSE(normal.award.empty());
}

// The run's return by pushing the probability mass of its states forward
// spin by spin: (pending, spin of the run while nothing is won; 4 after).
par::chain::Moments Forward(const par::chain::Spin& normal, const par::chain::Spin* deck, int k0, int cap) {
    // Probability w of being in a state, with the first and second moments of the credits won so
    // far, both already weighted by w.
    struct Mass {
        ld w = 0, m1 = 0, m2 = 0;
    };
    // k0 must be at least 1: a run starting at 0 would step to -1 and miss the p == 0 test that
    // ends it.
    std::map<std::pair<int, int>, Mass> live{{{std::min(k0, cap), 1}, Mass{1, 0, 0}}};
    par::chain::Moments out;
    for (int step = 0; step < 200000 && !live.empty(); ++step) {
        std::map<std::pair<int, int>, Mass> next;
        ld mass = 0;
        for (const auto& entry : live) {
            const auto [pending, phase] = entry.first;
            const Mass& x = entry.second;  // a plain name: the lambda below captures it
            // Each live state plays one more spin, so adding up the live mass step by step gives
            // the expected length of the run.
            out.spins += x.w;
            // Phase 3 is reached only after the first two spins of the run lost, so the deck spin
            // can only be the third.
            const par::chain::Spin& d = deck && phase == 3 ? *deck : normal;
            const int after = pending - 1;
            auto go = [&](int p, int ph, ld pr, ld a, ld b) {
                if (pr == 0) return;
                // a and b already contain pr, so they are multiplied by x.w alone. From w 0.5, m1
                // 2, m2 10 with pr 0.4, a 3, b 40 the new state gets w 0.2, m1 0.8 + 1.5 = 2.3 and
                // m2 4 + 12 + 20 = 36.
                const Mass y{x.w * pr, x.m1 * pr + x.w * a, x.m2 * pr + 2 * x.m1 * a + x.w * b};
                // The run is over when nothing is pending, so its moments move to the result and
                // the state is not carried on.
                if (p == 0) {
                    out.m1 += y.m1;
                    out.m2 += y.m2;
                    return;
                }
                Mass& z = next[{p, ph}];
                z.w += y.w;
                z.m1 += y.m1;
                z.m2 += y.m2;
            };
            // A loss moves the phase 1, 2, 3 and then 4, where it stays. Without a deck it goes
            // straight to 4, which also keeps the number of states down.
            go(after, deck && phase < 3 ? phase + 1 : 4, d.pLose, 0, 0);
            go(after, 4, d.pWin, d.aWin, d.bWin);
            // The spin just played is taken off before the award is added and capped: 5 pending,
            // 10 won and a cap of 12 leave 12, not 14.
            for (const auto& [k, a] : d.award) go(std::min(after + k, cap), 4, a[0], a[1], a[2]);
        }
        for (const auto& [state, x] : next) mass += x.w;
        live.swap(next);
        // Retriggers keep a shrinking tail alive, so the loop stops once the mass left is too
        // small to affect the comparison.
        if (mass < 1e-16L) break;
    }
    return out;
}

TEST(ParChain, RunMomentsEqualForwardPropagation) {
    // The LS machine's own free spin and deck spin, and a made-up spin that
    // retriggers often, so that low caps bind.
    const par::Machine m = Shared().Make(92, 50);
    par::Rules rules;
    std::string err;
    ASSERT_TRUE(rules.Build({&m}, &err)) << err;
    std::vector<par::EnumStats> st;
    ASSERT_TRUE(par::EnumerateGroup({&m}, rules.base, 2, &st));
    const par::chain::Spin ls = par::chain::FreeSpinDist(m, rules, st.at(0));
    const par::chain::Spin lsDeck = par::chain::DeckSpinDist(m, rules, st.at(0), ls);
    par::chain::Spin hot;
    // The three probabilities add up to one. A spin wins back 0.12 * 7 = 0.84 spins on average,
    // less than the one it uses, so runs are long but still die out.
    hot.pLose = 0.45L;
    hot.pWin = 0.43L;
    hot.aWin = 3.0L;
    hot.bWin = 40.0L;
    hot.award[7] = {0.12L, 1.5L, 30.0L};
    par::chain::Spin hotDeck = hot;
    hotDeck.pLose = 0.2L;
    hotDeck.pWin = 0.68L;
    hotDeck.aWin = 9.0L;
    hotDeck.bWin = 300.0L;
    const struct {
        const char* name;
        const par::chain::Spin* normal;
        const par::chain::Spin* deck;
    } spins[] = {{"LS 92", &ls, &lsDeck}, {"made-up", &hot, &hotDeck}};
    for (const auto& sp : spins) {
        // The run starts with 10 spins, so 59 leaves room for retriggers, 12 cuts most of them and
        // 8 already cuts the starting award.
        for (int cap : {59, 12, 8}) {
            // The cast is needed because a bare nullptr has another type than sp.deck, and the
            // braced list must have one element type.
            for (const par::chain::Spin* dk : {sp.deck, static_cast<const par::chain::Spin*>(nullptr)}) {
                SCOPED_TRACE(std::string(sp.name) + ", cap " + std::to_string(cap) +
                             (dk ? " with deck" : " without deck"));
                const auto G = par::chain::RunMoments(*sp.normal, cap);
                const par::chain::Moments got = par::chain::RunFromAward(*sp.normal, dk, G, 10, cap);
                const par::chain::Moments want = Forward(*sp.normal, dk, 10, cap);
                EXPECT_NEAR(static_cast<double>(got.m1 / want.m1), 1.0, 1e-9);
                EXPECT_NEAR(static_cast<double>(got.m2 / want.m2), 1.0, 1e-9);
                EXPECT_NEAR(static_cast<double>(got.spins / want.spins), 1.0, 1e-9);
            }
        }
    }
}

TEST(ParExact, AwardMomentsMatchTheModelsAverageAward) {
    const par::Machine m = Shared().Make(92, 50);
    for (int c = 3; c <= 5; ++c) {
        ld e1, e2;
        par::AwardMoments(m, c, &e1, &e2);
        EXPECT_NEAR(static_cast<double>(e1), Shared().model.GetAverageBonusAward(c), 1e-9) << c;
        // A second moment above the squared mean means that the award varies. Equality would mean
        // that the spread of the picks had been lost.
        EXPECT_GT(e2, e1 * e1) << c;
    }
}

}  // namespace
