// The machine scene's own globals: the lines' symbols of the last evaluation, the run and booster
// totals shown by the summaries, and the switches the machine's features share between visits.
#pragma once

#include <cstdint>

#include "slot/LSMachineData.h"
#include "slot/Paytable.h"

// Every global below back to its value at a program's start (tools and tests that start the game
// more than once in a process).
void ResetMachineGlobals();

// The symbol each payline crosses on each reel, filled from MobLib::g_nSymbolGrid by GetSymbolLines.
extern int32_t g_nSymbolLines[LS_NUM_PAYLINES][MOB_MAX_REELS];

// Free spins: the spins played in the run and what they won (after multipliers).
extern int g_nSummaryFreespinCount;
extern unsigned long long g_nSummaryFreespinTotal;
// Boosters: credits won and experience gained (hundredths of a point) while one runs.
extern unsigned long long g_nSummaryWandWinTotal;
extern unsigned long long g_nSummaryWandExpTotal;

// A level-up raised the line or the bet limit; the end of the level-up wheel raises the bet.
extern bool g_bAutoBumpLines;
extern bool g_bAutoBumpDenom;

// The pick bonus was entered from the machine and has not been counted yet.
extern bool g_bFromBonusRound;
// Win boxes are drawn under the symbols (layer 99) instead of over them (101).
extern bool g_bWinBoxesUnderSymbols;
// An interstitial ad has been closed (set by the host's ad callbacks).
extern bool g_bInterstitialAdDone;

// The booster status line by booster type 0 to 2.
extern const char* const g_pWandStatusDescriptions[3];

// The first-use help bubbles; HELP_POPUP_NONE shows none.
enum eHelpPopup : int {
    HELP_POPUP_COIN_BONUS = 0,
    HELP_POPUP_EARN_COINS = 1,
    HELP_POPUP_EXPERIENCE = 2,
    HELP_POPUP_BOOSTERS = 3,
    HELP_POPUP_LEVEL_UP = 4,
    HELP_POPUP_NONE = 5,
};
