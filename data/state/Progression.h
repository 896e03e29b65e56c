// The shared game rules on the player state.
#pragma once

#include "data/state/Globals.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionAnimation.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionDays.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/ProgressionPurchases.h"
#include "data/state/ProgressionSales.h"
#include "data/state/ProgressionTimers.h"
