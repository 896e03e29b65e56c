/*
 * Checks the slot random functions against the C library's rand(). One helper replays the values a
 * seed gives and the other finds how far along them a call has moved, so draws can be both
 * predicted and counted. Everything shares the single rand() state, so seeding must come right
 * before the calls it is meant for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "slot/Random.h"

namespace {

// The values rand() yields after seeding, for predicting the draws.
std::vector<int> RandSequence(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> v(static_cast<size_t>(count));
    for (int& r : v) r = std::rand();
    return v;
}

// How many rand() values a call consumed: the position of the next value in the sequence.
int DrawsConsumed(unsigned seed, int maxDraws) {
    // Taken before RandSequence reseeds the generator and loses the position.
    const int next = std::rand();
    const std::vector<int> seq = RandSequence(seed, maxDraws + 1);
    for (int i = 0; i <= maxDraws; ++i)
        if (seq[static_cast<size_t>(i)] == next) return i;
    return -1;
}

}  // namespace

TEST(SlotRandom, DrawsAreTheGeneratorValueModuloN) {
    for (int n : {1, 2, 7, 23, 45, 347, 1000003}) {
        // RandSequence moves the generator on, so the seeding below must follow it.
        const std::vector<int> seq = RandSequence(1234u + static_cast<unsigned>(n), 4);
        MobSeedRandom(1234u + static_cast<unsigned>(n));
        EXPECT_EQ(MobRandomInt(n), seq[0] % n) << n;
        EXPECT_EQ(MobRandom(static_cast<unsigned long>(n)), static_cast<unsigned long>(seq[1] % n)) << n;
        EXPECT_EQ(MobRandomInt(n), seq[2] % n) << n;
    }
}

TEST(SlotRandom, ShuffleDrawCountAndPermutation) {
    struct Case {
        int n;
        int draws;  // one draw per inner step: n + (n-1) + ... + 2
    };
    // For n = 4 that is 4 + 3 + 2 = 9 draws.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{4, 9}, Case{12, 77}}) {
        std::vector<int> values(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i) values[static_cast<size_t>(i)] = 100 + i;
        const std::vector<int> before = values;
        MobSeedRandom(99u);
        MobShuffleArray(c.n, values.data());
        EXPECT_EQ(DrawsConsumed(99u, 100), c.draws) << "n=" << c.n;
        // The starting values are ascending, so this fails if one is lost or doubled.
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, before) << "n=" << c.n;
        if (c.n <= 1) {
            EXPECT_EQ(values, before);
        }
    }
}

TEST(SlotRandom, ShuffleReachesEveryOrderOfThree) {
    std::vector<std::vector<int>> seen;
    // Seeded once, outside the loop, or every shuffle would repeat the same order.
    MobSeedRandom(7u);
    for (int t = 0; t < 200; ++t) {
        std::vector<int> v = {1, 2, 3};
        MobShuffleArray(3, v.data());
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}
