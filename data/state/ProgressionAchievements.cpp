/*
 * Keeps a flag per achievement; PostAchievement sends a locked one to the game network and then
 * sets its flag, which stops later posts.
 */
#include "data/state/ProgressionAchievements.h"

#include "moblib/services/MobGameNetwork.h"

// Indexed by eAchievements; PostAchievement skips a null entry.
const char* const g_pAchievementIDs[kNumAchievements] = {
    "201306051", "201306052", "201306053", "201306054", "201306055",
    "201306056", "201306057", "201306058", "201306059",
};

bool CheckAchievement(eAchievements a) {
    if (a < 0) return false;
    if (a >= kNumAchievements) return true;
    return g_bAchievementUnlocked[a];
}

// Sets the flag without posting, so a later PostAchievement for the same value sends nothing.
void UnlockAchievement(eAchievements a) {
    if (a >= 0 && a < kNumAchievements) g_bAchievementUnlocked[a] = true;
}

bool CheckUnlockedAllAchievements() {
    for (bool unlocked : g_bAchievementUnlocked)
        if (!unlocked) return false;
    return true;
}

void PostAchievement(eAchievements a) {
    if (a < 0 || a >= kNumAchievements) return;
    if (g_bAchievementUnlocked[a] || !g_pAchievementIDs[a]) return;
    CMobGameNetwork().PostAchievement(g_pAchievementIDs[a], 100.0f);
    g_bAchievementUnlocked[a] = true;
}
