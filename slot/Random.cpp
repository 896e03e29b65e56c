/*
 * Wraps rand() to give bounded integers and, built on those, an array shuffle. A bound of zero, or
 * a negative one for the int form, returns 0 without drawing, which also avoids a division by
 * zero.
 */
#include "slot/Random.h"

#include <cstdint>
#include <cstdlib>

void MobSeedRandom(unsigned int nSeed) {
    std::srand(nSeed);
}

unsigned long MobRandom(unsigned long n) {
    if (n == 0) return 0;
    const std::uint64_t full = 0xFFFFFFFFull;
    const std::uint64_t limit = full - (full % n);
    std::uint64_t r;
    do {
        r = static_cast<std::uint64_t>(std::rand());
    } while (r > limit);
    return static_cast<unsigned long>(r % n);
}

int MobRandomInt(int n) {
    if (n <= 0) return 0;
    const std::uint32_t un = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = (0xFFFFFFFFu / un) * un;
    std::uint32_t r;
    do {
        r = static_cast<std::uint32_t>(std::rand());
    } while (r > limit);
    return static_cast<int>(r % un);
}

void MobShuffleArray(int n, int* values) {
    if (n < 2 || values == nullptr) return;
    // Every position draws, even the last with its single choice, so n = 3 takes five draws:
    // three, then two.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = i; j <= n - 1; ++j) {
            const int d = MobRandomInt(n - j);
            const int t = values[j];
            values[j] = values[j + d];
            values[j + d] = t;
        }
    }
}
