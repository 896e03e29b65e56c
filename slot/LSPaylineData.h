#pragma once
// The payline drawing of the "LS" machine: one polyline per payline from the
// left edge (x 25, or 54 beside the inner left column of tags) through the
// centres of the rows it crosses (y 169, 339, 509 for rows 0 to 2) on each
// reel (centres x 148 + 184 i) to the right edge (x 969, or 997 beside the
// outer right column of tags), 7 units wide, each line in its own colour.
// Straight runs keep only their end points.

#include "slot/LSMachineData.h"
#include "slot/PaylineSpriteInfo.h"

extern const sMobPaylineSpriteInfo g_sLS_PaylineSpriteInfo[LS_NUM_PAYLINES];
