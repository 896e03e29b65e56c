// Achievements: one saved flag each, reported once to the game network.
#pragma once

#include "data/state/Globals.h"

enum eAchievements : int {
    ACHIEVEMENT_FOUR_OF_A_KIND = 0,  // a four-symbol line win
    ACHIEVEMENT_FIVE_OF_A_KIND = 1,  // a five-symbol line win
    ACHIEVEMENT_FREE_SPINS = 2,      // a run of free spins ended
    ACHIEVEMENT_MAX_BET = 3,         // a spin with 50 lines at bet index 12
    ACHIEVEMENT_SHARE = 4,           // the game was shared
    ACHIEVEMENT_500_SPINS = 5,       // the 500th paid spin
    ACHIEVEMENT_BONUS_ROUND = 6,     // back in the machine from the pick bonus
    ACHIEVEMENT_LEVEL_UP = 7,        // a new level
    ACHIEVEMENT_ALL_UNLOCKED = 8,    // experience added with 0..7 all unlocked
};

// Game-network identifier of each achievement.
extern const char* const g_pAchievementIDs[kNumAchievements];

// The flag; true for any value above 8.
bool CheckAchievement(eAchievements a);
// Sets the flag of 0..8.
void UnlockAchievement(eAchievements a);
// Reports a locked achievement with progress 100 and unlocks it; other values do nothing.
void PostAchievement(eAchievements a);
bool CheckUnlockedAllAchievements();
