// The level-up bonus wheel's prize table and the rules read from it: which entry a draw picks, where
// the wheel stops for it, and the level multiplier of the prize. The machine session draws the prize
// (CMachineSession::DrawWheelPrize); the machine scene turns the wheel and counts the prize in.
#pragma once

#include <cstdint>

// One segment of the wheel table.
struct sBonusWheelEntry {
    int nWeight;
    int nPrize;     // coins (100 credits each)
    int nPosition;  // the segment of the wheel picture, from 0, that shows the prize
};

constexpr int kBonusWheelEntries = 20;
constexpr int kBonusWheelSegments = 20;
constexpr int kBonusWheelTotalWeight = 1752;
extern const sBonusWheelEntry g_sBonusWheelTable[kBonusWheelEntries];

// The entry a draw r (0 .. 1751) picks: the first whose running sum of weights exceeds r. A draw
// outside the table picks the last entry.
int BonusWheelEntryForDraw(unsigned long r);

// The segment number (1 .. 21) at which the wheel stops for an entry: 21 minus the position of the
// first entry with the same prize, so every entry of one prize stops at the same place. 21 is past
// the last segment: the final lap then runs out and the wheel comes back to segment 1.
int BonusWheelTargetForEntry(int nEntry);

// The prize in credits times the level multiplier 1 + level / 10, exact: prize x (10 + level) / 10.
unsigned long long BonusWheelPrizeForLevel(unsigned long long nPrize, int nLevel);
