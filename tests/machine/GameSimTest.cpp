// The full-game simulator: the game's session played by the automatic player in jobs of their own.
#include <gtest/gtest.h>

#include <string>

#include "tools/math/game/GameSim.h"

namespace {

using gamesim::Options;
using gamesim::Result;

// Options not set here keep their defaults. A failed run is reported by EXPECT_TRUE, which does
// not end the test, so the caller's own checks then run on whatever the result holds.
Result Play(uint64_t spins, int jobs, uint64_t seed, bool boosters = true) {
    Options options;
    options.spins = spins;
    options.jobs = jobs;
    options.seed = seed;
    options.boosters = boosters;
    Result result;
    std::string err;
    EXPECT_TRUE(gamesim::Run(options, &result, &err)) << err;
    return result;
}

TEST(GameSimTest, JobsShareTheSpinsAndASeedPlaysTheSameGame) {
    const Result a = Play(20001, 3, 5);
    const Result b = Play(20001, 3, 5);
    EXPECT_EQ(a.sums.spins, 20001u);
    EXPECT_EQ(a.jobs, 3);
    EXPECT_GT(a.sums.freeSpinRuns, 0u);
    EXPECT_GT(a.sums.pickBonuses, 0u);
    // The comparison is exact, with no tolerance, so the sums must not depend on which job
    // finishes first.
    for (int s = 0; s < gamesim::kNumSources; ++s)
        EXPECT_EQ(a.sums.sum[s], b.sums.sum[s]) << gamesim::kSourceNames[s];
    EXPECT_NE(Play(20001, 3, 6).sums.sum[gamesim::kTotal], a.sums.sum[gamesim::kTotal])
        << "another seed, another game";
}

TEST(GameSimTest, TheTotalIsTheSumOfTheSourcesWithItsStandardError) {
    const Result r = Play(30000, 2, 1);
    double parts = 0;
    // The sources numbered below kTotal are the parts of the total. A new source that pays must be
    // numbered below it too, or the parts fall short.
    for (int s = 0; s < gamesim::kTotal; ++s) parts += r.sums.sum[s];
    EXPECT_NEAR(parts, r.sums.sum[gamesim::kTotal], 1e-6 * parts);
    EXPECT_GT(r.StandardError(gamesim::kTotal), 0.0);
    EXPECT_LT(r.StandardError(gamesim::kTotal), 0.1);
    EXPECT_GT(r.Mean(gamesim::kLine), r.Mean(gamesim::kScatter));
}

// Both runs use one job and the same seed, so the boosters are the only difference between them.
TEST(GameSimTest, LevelUpsSpinTheWheelAndTheBoostersTheyAwardDoubleTheWinsOfTheirSpins) {
    // 20,000 spins of 50.00 reach about level 25: a wheel at every level-up, a booster at most.
    const Result on = Play(20000, 1, 3, true);
    const Result off = Play(20000, 1, 3, false);
    EXPECT_GT(on.sums.levelUps, 10u);
    EXPECT_EQ(on.sums.levelUps, off.sums.levelUps) << "the boosters double wins, not experience";
    EXPECT_GE(on.sums.boostersAwarded, on.sums.levelUps / 2);
    EXPECT_EQ(on.sums.boostersUsed, on.sums.boostersAwarded) << "each used at once";
    // Ten paid spins each; the last may still run when the spins end.
    EXPECT_LE(on.sums.boostedSpins, 10 * on.sums.boostersUsed);
    // With 12 boosters used, for instance, the boosted spins must lie from 111 to 120. The checks
    // above expect at least 11 level-ups and so 5 boosters, which keeps the unsigned subtraction
    // from wrapping below zero.
    EXPECT_GT(on.sums.boostedSpins, 10 * (on.sums.boostersUsed - 1));
    EXPECT_EQ(off.sums.boostersUsed, 0u);
    EXPECT_EQ(off.sums.sum[gamesim::kBoosterShare], 0.0);
    EXPECT_GT(on.Mean(gamesim::kLevelWheel), 0.0);
    EXPECT_EQ(on.sums.sum[gamesim::kLevelWheel], off.sums.sum[gamesim::kLevelWheel]);
    // The wheel's prizes are the whole difference between the two totals.
    EXPECT_NEAR(on.sums.sum[gamesim::kTotal] - on.sums.sum[gamesim::kPricedTotal],
                on.sums.sum[gamesim::kLevelWheel], 1e-9 * on.sums.sum[gamesim::kTotal]);
    // The boosters draw nothing: the same spins, whose doubled part is the booster's share.
    double doubled = 0, plain = 0;
    // A line win of 100 in a boosted spin counts 200 in its source and 100 in the booster's share,
    // so taking the share away leaves the 100 of the plain run. The jackpot is not doubled and is
    // compared on its own below.
    for (int s : {gamesim::kLine, gamesim::kScatter, gamesim::kPickBonus, gamesim::kFreeSpins}) {
        doubled += on.sums.sum[s];
        plain += off.sums.sum[s];
    }
    EXPECT_GT(on.sums.sum[gamesim::kBoosterShare], 0.0);
    EXPECT_NEAR(doubled - on.sums.sum[gamesim::kBoosterShare], plain, 1e-9 * plain);
    EXPECT_EQ(on.sums.sum[gamesim::kJackpot], off.sums.sum[gamesim::kJackpot]);
}

TEST(GameSimTest, AReelSetTheModelDoesNotHaveIsRefused) {
    Options options;
    options.spins = 10;
    options.rtp = 93;
    Result result;
    std::string err;
    EXPECT_FALSE(gamesim::Run(options, &result, &err));
    // The message must name the refused value, so the caller can tell which option was wrong.
    EXPECT_NE(err.find("93"), std::string::npos) << err;
}

}  // namespace
