/*
 * Turns stored experience into a level and a level into its unlocks. GetExperienceForLevel defines
 * the curve in three pieces, a table and two formulas, which must join without a drop because
 * GetLevel searches it by halving. The two Has functions compare a level's limits with those of
 * the level before.
 */
#include "data/state/ProgressionLevels.h"

#include <algorithm>
#include <array>

const unsigned long long g_nDenomsList[kNumDenoms] = {
    100, 200, 500, 1000, 2500, 5000, 7500, 10000, 15000, 20000, 25000, 50000, 100000,
};

namespace {

constexpr int kTableLevels = 996;

// Levels 1..28 are hand-set; 29..996 add 80000 + 2500 * (L - 28) each.
constexpr std::array<unsigned long long, kTableLevels> BuildExperienceTable() {
    std::array<unsigned long long, kTableLevels> t{};
    constexpr unsigned long long first[28] = {
        0,      1000,   2000,   4000,   8000,    13000,   22000,   34000,   49000,  67000,
        89000,  114000, 144000, 184000, 234000,  294000,  364000,  444000,  524000, 604000,
        684000, 764000, 844000, 924000, 1004000, 1084000, 1164000, 1244000,
    };
    for (int i = 0; i < 28; ++i) t[i] = first[i];
    // Level 29 needs 1244000 + 82500 = 1326500 points; the last table step, to 996, is 2500000.
    for (int level = 29; level <= kTableLevels; ++level)
        t[level - 1] = t[level - 2] + 80000ULL + 2500ULL * static_cast<unsigned long long>(level - 28);
    return t;
}

constexpr std::array<unsigned long long, kTableLevels> kExperienceTable = BuildExperienceTable();
static_assert(kExperienceTable[kTableLevels - 1] == 1251174000ULL);

}  // namespace

unsigned long long GetExperience() {
    return g_nExperience / 100;
}

unsigned long long GetExperienceForLevel(int level) {
    if (level <= 1) return 0;
    if (level <= kTableLevels) return kExperienceTable[level - 1];
    const unsigned long long l = static_cast<unsigned long long>(level);
    // Continues the table's last step of 2500000 per level: 997 needs 1253674000, exactly that
    // much above 996.
    if (level <= 8000) return 2500000ULL * l - 1238826000ULL;
    // Level 8001 gives 1 * 2 * 625000 + 18762424000 = 18763674000, again 2500000 above level 8000;
    // from 8003 on the steps grow.
    return (l - 8000) * (l - 7999) * 625000ULL + 18762424000ULL;
}

int GetLevel() {
    const unsigned long long points = GetExperience();
    int low = 1;
    int high = kMaxLevel;
    int level = 1;
    // Keeps the highest level found affordable so far; level 1 needs 0 points, so the starting
    // value is a valid answer.
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (GetExperienceForLevel(mid) <= points) {
            level = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return level;
}

float CalculateExperienceBarPercent(unsigned long long points) {
    const int level = GetLevel();
    const unsigned long long base = GetExperienceForLevel(level);
    // The subtraction is unsigned, so points must not lie below the base of the player's current
    // level.
    const float into = static_cast<float>(points - base);
    // At level 9000 this asks for 9001, which the last formula still covers, so the span is not
    // zero.
    const float span = static_cast<float>(GetExperienceForLevel(level + 1) - base);
    return into / span * 100.0f;
}

int GetMaxPayLinesForLevel(int level) {
    if (level == 1) return 15;
    if (level >= 2 && level <= 5) return 20;
    if (level >= 6 && level <= 8) return 30;
    if (level >= 9 && level <= 13) return 40;
    return 50;
}

int GetMaxBetIndexForLevel(int level) {
    // Upper level of each step: 1-2 -> 1, 3-4 -> 2, 5-6 -> 3, 7-10 -> 4, 11-14 -> 5, then pairs.
    static constexpr int kStepTop[] = {2, 4, 6, 10, 14, 16, 18, 20, 22, 24, 26};
    if (level < 1) return 12;
    for (int i = 0; i < static_cast<int>(std::size(kStepTop)); ++i)
        if (level <= kStepTop[i]) return i + 1;
    return 12;
}

bool HasMaxPayLinesIncreased(int level, int machineLines) {
    if (level < 2) return false;
    // A 20-line machine gains at level 2 (15 to 20) but not at level 6, where both sides are
    // capped at 20.
    return std::min(machineLines, GetMaxPayLinesForLevel(level)) !=
           std::min(machineLines, GetMaxPayLinesForLevel(level - 1));
}

bool HasMaxBetIncreased(int level) {
    // Level 1 would be compared with level 0, for which the index function returns 12.
    if (level < 2) return false;
    return GetMaxBetIndexForLevel(level) != GetMaxBetIndexForLevel(level - 1);
}
