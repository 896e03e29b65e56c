/*
 * Gives the shared reel strips and cell grids their storage, all zero or false, so symbols count
 * as hidden until CMobReels::initWithSymbols sets their visibility flags.
 */
#include "moblib/reels/MobReelGlobals.h"

namespace MobLib {

CMobReels* g_pReels = nullptr;
int32_t g_nReelTable[MOB_MAX_REELS][MOB_MAX_REEL_LENGTH] = {};
int32_t g_nReplaceReelTable[MOB_MAX_REELS][MOB_MAX_REEL_LENGTH] = {};
bool g_bReplaceReel[MOB_MAX_REELS] = {};
int32_t g_nSymbolGrid[MOB_MAX_REELS][MOB_MAX_ROWS] = {};
bool g_bSymbolGridVisible[MOB_MAX_REELS][MOB_MAX_ROWS] = {};
bool g_bSymbolCoverVisible[MOB_MAX_REELS][MOB_MAX_ROWS] = {};
int32_t g_nSymbolGridWinFrame[MOB_MAX_REELS][MOB_MAX_ROWS] = {};
int32_t g_nSymbolGridWinBox[MOB_MAX_REELS][MOB_MAX_ROWS] = {};

}  // namespace MobLib
