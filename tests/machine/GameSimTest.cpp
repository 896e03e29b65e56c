// The full-game simulator: the game's session played by the automatic player in jobs of their own.
#include <gtest/gtest.h>

#include <string>

#include "tools/math/game/GameSim.h"

namespace {

using gamesim::Options;
using gamesim::Result;

Result Play(uint64_t spins, int jobs, uint64_t seed) {
    Options options;
    options.spins = spins;
    options.jobs = jobs;
    options.seed = seed;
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
    for (int s = 0; s < gamesim::kNumSources; ++s)
        EXPECT_EQ(a.sums.sum[s], b.sums.sum[s]) << gamesim::kSourceNames[s];
    EXPECT_NE(Play(20001, 3, 6).sums.sum[gamesim::kTotal], a.sums.sum[gamesim::kTotal])
        << "another seed, another game";
}

TEST(GameSimTest, TheTotalIsTheSumOfTheSourcesWithItsStandardError) {
    const Result r = Play(30000, 2, 1);
    double parts = 0;
    for (int s = 0; s < gamesim::kTotal; ++s) parts += r.sums.sum[s];
    EXPECT_NEAR(parts, r.sums.sum[gamesim::kTotal], 1e-6 * parts);
    EXPECT_GT(r.StandardError(gamesim::kTotal), 0.0);
    EXPECT_LT(r.StandardError(gamesim::kTotal), 0.1);
    EXPECT_GT(r.Mean(gamesim::kLine), r.Mean(gamesim::kScatter));
}

TEST(GameSimTest, AReelSetTheModelDoesNotHaveIsRefused) {
    Options options;
    options.spins = 10;
    options.rtp = 93;
    Result result;
    std::string err;
    EXPECT_FALSE(gamesim::Run(options, &result, &err));
    EXPECT_NE(err.find("93"), std::string::npos) << err;
}

}  // namespace
