// A few hundred thousand simulated spins, played as the machine scene plays
// them, land within four standard errors of every exact figure.

#include <cmath>

#include <gtest/gtest.h>

#include "ParTestSupport.h"
#include "tools/math/par/Sheet.h"
#include "tools/math/par/Simulate.h"

namespace {

using partest::Shared;

struct Case {
    const char* name;
    int rtp;
    int lines;
    bool bigDeck;  // a free-spin deck entry with wilds on reels 1 to 4, so the deck rule weighs heavily
};

TEST(ParSimulation, EveryFigureWithinFourStandardErrorsOfTheExactSheet) {
    const Case cases[] = {
        {"92 at 50 lines", 92, 50, false},
        {"96 at 50 lines (no deck)", 96, 50, false},
        {"94 at 15 lines", 94, 15, false},
        {"92 at 50 lines, wild deck entry", 92, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        par::Machine m = Shared().Make(c.rtp, c.lines);
        if (c.bigDeck) m.freeSpinDeck.at(0) = {14, 6, 13, 0, 0};
        std::vector<par::Sheet> exact;
        std::string err;
        ASSERT_TRUE(par::ComputeExact({&m}, 2, &exact, &err)) << err;
        par::Rules rules;
        ASSERT_TRUE(rules.Build({&m}, &err)) << err;
        par::SimOptions opt;
        opt.spins = 300000;
        opt.seed = 7;
        opt.threads = 2;
        par::Sheet sim;
        ASSERT_TRUE(par::Simulate(m, rules, opt, &sim, &err)) << err;
        const double n = static_cast<double>(opt.spins);
        for (int i = 0; i < par::kNumFigures; ++i) {
            const double want = exact.at(0).fig[i].value;
            double se = sim.fig[i].se;
            // A probability's standard error from its exact value, should the
            // simulation have seen too few events to estimate its own.
            if (i == par::kPFreeSpins || i == par::kPBonus3 || i == par::kPBonus4 || i == par::kPBonus5 ||
                i == par::kHitFrequency)
                se = std::max(se, std::sqrt(want * (1 - want) / n));
            EXPECT_GT(se, 0) << par::kFigureNames[i];
            EXPECT_NEAR(sim.fig[i].value, want, 4 * se) << par::kFigureNames[i];
        }
        ASSERT_EQ(sim.records.size(), exact.at(0).records.size());
        for (size_t i = 0; i < sim.records.size(); ++i) {
            const par::RecordRow &s = sim.records[i], &e = exact.at(0).records[i];
            const double trials = s.unit == par::RecordUnit::Line ? n * c.lines : n;
            const double se = std::max(s.probabilitySe, std::sqrt(e.probability / trials));
            EXPECT_NEAR(s.probability, e.probability, 4 * se) << "record " << s.record;
        }
        if (c.bigDeck) {
            // The wild entry lifts free spins well beyond the error of the simulation.
            const par::Machine plain = Shared().Make(c.rtp, c.lines);
            std::vector<par::Sheet> base;
            ASSERT_TRUE(par::ComputeExact({&plain}, 2, &base, &err)) << err;
            EXPECT_GT(exact.at(0).fig[par::kFreeSpinsReturn].value -
                          base.at(0).fig[par::kFreeSpinsReturn].value,
                      10 * sim.fig[par::kFreeSpinsReturn].se);
        }
    }
}

TEST(ParSimulation, SameSeedSameFigures) {
    const par::Machine m = Shared().Make(92, 50);
    par::Rules rules;
    std::string err;
    ASSERT_TRUE(rules.Build({&m}, &err)) << err;
    par::SimOptions opt;
    opt.spins = 20000;
    par::Sheet a, b, c;
    ASSERT_TRUE(par::Simulate(m, rules, opt, &a, &err));
    ASSERT_TRUE(par::Simulate(m, rules, opt, &b, &err));
    opt.seed = 2;
    ASSERT_TRUE(par::Simulate(m, rules, opt, &c, &err));
    EXPECT_EQ(a.fig[par::kTotalReturn].value, b.fig[par::kTotalReturn].value);
    EXPECT_EQ(a.fig[par::kHitFrequency].value, b.fig[par::kHitFrequency].value);
    EXPECT_NE(a.fig[par::kLineReturn].value, c.fig[par::kLineReturn].value);
}

}  // namespace
