// The experience curve, the level that follows from it and what levels unlock.
#pragma once

#include "data/state/Globals.h"

constexpr int kMaxLevel = 9000;

// Credits per line of each bet index.
extern const unsigned long long g_nDenomsList[kNumDenoms];

// Whole experience points (g_nExperience / 100).
unsigned long long GetExperience();

// Points needed to reach level L (0 for L <= 1).
unsigned long long GetExperienceForLevel(int level);

// Largest level 1..9000 whose requirement the player's points meet.
int GetLevel();

// Progress through the player's current level for the given whole points, 0..100.
float CalculateExperienceBarPercent(unsigned long long points);

// Most lines and highest bet index that a level allows.
int GetMaxPayLinesForLevel(int level);
int GetMaxBetIndexForLevel(int level);

// True when reaching `level` (2 or more) raised the playable lines of a
// machine with `machineLines` lines, or the highest bet index.
bool HasMaxPayLinesIncreased(int level, int machineLines);
bool HasMaxBetIncreased(int level);
