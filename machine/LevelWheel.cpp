/*
 * Picks a level-up prize by weight, finds where the wheel stops for it and scales it by level; the
 * functions share only the constant table and keep no state.
 */
#include "machine/LevelWheel.h"

const sBonusWheelEntry g_sBonusWheelTable[kBonusWheelEntries] = {
    {16, 50, 5},    {16, 50, 15},   {16, 50, 9},    {16, 50, 19},   {64, 100, 1},
    {64, 100, 3},   {64, 100, 11},  {64, 100, 13},  {128, 150, 7},  {128, 150, 17},
    {256, 200, 18}, {224, 250, 16}, {192, 300, 14}, {160, 350, 12}, {128, 500, 10},
    {96, 750, 8},   {64, 1000, 6},  {32, 1250, 4},  {16, 1500, 2},  {8, 2000, 0},
};

int BonusWheelEntryForDraw(unsigned long r) {
    unsigned long sum = 0;
    for (int e = 0; e < kBonusWheelEntries; ++e) {
        sum += static_cast<unsigned long>(g_sBonusWheelTable[e].nWeight);
        // The comparison is strict: entry 0 takes draws 0 to 15, and a draw of 64 goes to entry 4.
        if (sum > r) return e;
    }
    return kBonusWheelEntries - 1;
}

int BonusWheelTargetForEntry(int nEntry) {
    if (nEntry < 0 || nEntry >= kBonusWheelEntries) nEntry = kBonusWheelEntries - 1;
    const int prize = g_sBonusWheelTable[nEntry].nPrize;
    for (const sBonusWheelEntry& e : g_sBonusWheelTable)
        if (e.nPrize == prize) return kBonusWheelSegments + 1 - e.nPosition;
    return kBonusWheelSegments + 1;
}

unsigned long long BonusWheelPrizeForLevel(unsigned long long nPrize, int nLevel) {
    // 1 + level / 10 in whole tenths, so that 1.3 times 5000 is 6500 and not a float's 6499.
    const unsigned long long tenths = 10ULL + static_cast<unsigned long long>(nLevel > 0 ? nLevel : 0);
    // Taking the last digit apart keeps the product small: 25 at level 3 gives 26 + 6 = 32, the
    // fraction dropped.
    return nPrize / 10 * tenths + nPrize % 10 * tenths / 10;
}
