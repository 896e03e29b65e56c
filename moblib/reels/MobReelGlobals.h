// The grids the reels share with the machine scene, all indexed [reel][row]
// with row 0 the top visible row, and the live reel strips.
#pragma once

#include <cstdint>

#include "slot/MathModel.h"
#include "slot/Paytable.h"

class CMobReels;

namespace MobLib {

// The one reel node; cleared by its destructor.
extern CMobReels* g_pReels;
// Live strips: a copy of the active reel set's strips that features may alter.
extern int32_t g_nReelTable[MOB_MAX_REELS][MOB_MAX_REEL_LENGTH];
// Strips a reel is restored from while its g_bReplaceReel flag is set.
extern int32_t g_nReplaceReelTable[MOB_MAX_REELS][MOB_MAX_REEL_LENGTH];
extern bool g_bReplaceReel[MOB_MAX_REELS];
// Symbols in view: row r of reel i is the live strip at (stop + r) mod length.
extern int32_t g_nSymbolGrid[MOB_MAX_REELS][MOB_MAX_ROWS];
// Whether the symbol at a position is drawn.
extern bool g_bSymbolGridVisible[MOB_MAX_REELS][MOB_MAX_ROWS];
// Whether the dark cover over a position shows.
extern bool g_bSymbolCoverVisible[MOB_MAX_REELS][MOB_MAX_ROWS];
// Highlight frame counter of a position: 0 not animated, else the win animation's frame.
extern int32_t g_nSymbolGridWinFrame[MOB_MAX_REELS][MOB_MAX_ROWS];
// Win box style drawn around a position: 0 none, 1 or 2.
extern int32_t g_nSymbolGridWinBox[MOB_MAX_REELS][MOB_MAX_ROWS];

}  // namespace MobLib
