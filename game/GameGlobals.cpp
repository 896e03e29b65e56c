/*
 * Holds the storage of the machine scene's shared globals and a reset for them, which writes the
 * same zeros and falses as the initialisers, so a global added here needs a line in both places.
 */
#include "game/GameGlobals.h"

#include "data/state/Globals.h"

int32_t g_nSymbolLines[LS_NUM_PAYLINES][MOB_MAX_REELS] = {};

int g_nSummaryFreespinCount = 0;
unsigned long long g_nSummaryFreespinTotal = 0;
unsigned long long g_nSummaryWandWinTotal = 0;
unsigned long long g_nSummaryWandExpTotal = 0;

bool g_bAutoBumpLines = false;
bool g_bAutoBumpDenom = false;

bool g_bFromBonusRound = false;
bool g_bWinBoxesUnderSymbols = false;
bool g_bInterstitialAdDone = false;

void ResetMachineGlobals() {
    // Both loops bind by reference; by value they would clear copies and leave the table
    // unchanged.
    for (auto& line : g_nSymbolLines)
        for (int32_t& symbol : line) symbol = 0;
    g_nSummaryFreespinCount = 0;
    g_nSummaryFreespinTotal = 0;
    g_nSummaryWandWinTotal = 0;
    g_nSummaryWandExpTotal = 0;
    g_bAutoBumpLines = false;
    g_bAutoBumpDenom = false;
    g_bFromBonusRound = false;
    g_bWinBoxesUnderSymbols = false;
    g_bInterstitialAdDone = false;
}
