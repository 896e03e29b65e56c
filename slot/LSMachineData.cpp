/*
 * Holds the tables that define a five-reel, three-row slot machine. The symbol number ties them
 * together: reel strips hold it, pay records match it, and the symbol and sound tables are indexed
 * by it less one. A stop picks a position on each strip, a line picks a row on each reel, and the
 * pay records price the symbols found there. CLSMathModel takes its paytable, reel sets, bonus
 * tables and decks from here.
 */
#include "slot/LSMachineData.h"

// Only the first 11 of the 32 slots have initialisers; the rest start zeroed, with null file and
// name, until filled. Inserting a row would shift later symbols away from their numbers on the
// strips.
sSymbolInfo g_sTT_SymbolInfo[LS_NUM_SYMBOL_SLOTS] = {
    {0, "ls_sym_logo.plist", "LOGO", 0, 1.6f, nullptr},
    {0, "ls_sym_leprechaun.plist", "LEPRECHAUN", 0, 2.048f, nullptr},
    {0, "ls_sym_coin.plist", "COIN", 0, 1.6f, nullptr},
    {0, "ls_sym_seven.plist", "SEVEN", 0, 1.6f, nullptr},
    {0, "ls_sym_horseshoe.plist", "HORSE SHOE", 0, 1.6f, nullptr},
    {0, "ls_sym_hat.plist", "HAT", 0, 1.92f, nullptr},
    {0, "ls_sym_mushrooms.plist", "MUSHROOMS", 0, 1.6f, nullptr},
    {0, "ls_sym_shoes.plist", "SHOES", 0, 1.6f, nullptr},
    {0, "ls_sym_pipe.plist", "PIPE", 0, 1.92f, nullptr},
    {0, "ls_sym_bonus.plist", "BONUS", 0, 1.92f, nullptr},
    {0, "ls_sym_free_spins.plist", "FREESPIN", 0, 1.6f, nullptr},
};

// Entry t is symbol 12 + t, matching the paytable's feature list {12, 13, 14, 15}, so both lists
// must keep the same order.
const sSymbolInfo g_sTT_FeatureSymbolInfo[4] = {
    {0, "ui_sym_xp.png", "BONUS XP", 5, 1.0f, nullptr},
    {0, "ui_sym_xp.png", "BONUS PIECE", 5, 1.0f, nullptr},
    {0, "ui_sym_xp.png", "FRENZY SPINS", 5, 1.0f, nullptr},
    {0, "ui_sym_progressive.plist", "BIG WIN", 0, 2.0f, nullptr},
};

const char* g_pSymbolNames[LS_NUM_SYMBOL_SLOTS] = {
    "Symbol 01", "Symbol 02", "Symbol 03", "Symbol 04", "Symbol 05", "Symbol 06", "Symbol 07", "Symbol 08",
    "Symbol 09", "Symbol 10", "Symbol 11", "Symbol 12", "Symbol 13", "Symbol 14", "Symbol 15", "Symbol 16",
    "Symbol 17", "Symbol 18", "Symbol 19", "Symbol 20", "Symbol 21", "Symbol 22", "Symbol 23", "Symbol 24",
    "Symbol 25", "Symbol 26", "Symbol 27", "Symbol 28", "Symbol 29", "Symbol 30", "Symbol 31", "Symbol 32",
};

// Matched by position, not by file name: slot 0 gives LOGO a shamrock sound and slot 9 gives BONUS
// a gold pot sound.
const char* const g_pTT_SymbolSoundFiles[12] = {
    "ls_sym_shamrock.ogg",  "ls_sym_leprechaun.ogg", "ls_sym_coin.ogg",       "ls_sym_seven.ogg",
    "ls_sym_horseshoe.ogg", "ls_sym_hat.ogg",        "ls_sym_mushrooms.ogg",  "ls_sym_shoes.ogg",
    "ls_sym_pipe.ogg",      "ls_sym_gold_pot.ogg",   "ls_sym_free_spins.ogg", nullptr,
};

const char* const g_pTT_SpinSoundFiles[6] = {
    "ls_reel_spin_01.ogg",
    "ls_reel_spin_02.ogg",
    "ls_reel_spin_03.ogg",
    "ls_reel_spin_04.ogg",
    nullptr,
    nullptr,
};

const char* const g_pTT_RespinSoundFiles[6] = {
    "ls_respin_01.ogg", "ls_respin_02.ogg", "ls_respin_03.ogg", "ls_respin_04.ogg", nullptr, nullptr,
};

const int32_t g_nLineSymbolIntersection[LS_NUM_PAYLINES][MOB_MAX_REELS] = {
    {1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 0, 0}, {0, 1, 2, 1, 0, 0, 0},  // 1-4
    {2, 1, 0, 1, 2, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {2, 2, 1, 2, 2, 0, 0}, {1, 0, 1, 0, 1, 0, 0},  // 5-8
    {1, 2, 1, 2, 1, 0, 0}, {0, 2, 0, 2, 0, 0, 0}, {2, 0, 2, 0, 2, 0, 0}, {0, 1, 1, 1, 0, 0, 0},  // 9-12
    {2, 1, 1, 1, 2, 0, 0}, {0, 1, 0, 1, 0, 0, 0}, {2, 1, 2, 1, 2, 0, 0}, {1, 1, 0, 1, 1, 0, 0},  // 13-16
    {1, 1, 2, 1, 1, 0, 0}, {0, 0, 2, 0, 0, 0, 0}, {2, 2, 0, 2, 2, 0, 0}, {0, 2, 2, 2, 0, 0, 0},  // 17-20
    {2, 0, 0, 0, 2, 0, 0}, {1, 2, 0, 2, 1, 0, 0}, {1, 0, 2, 0, 1, 0, 0}, {1, 0, 0, 0, 1, 0, 0},  // 21-24
    {1, 2, 2, 2, 1, 0, 0}, {0, 0, 1, 2, 2, 0, 0}, {2, 2, 1, 0, 0, 0, 0}, {1, 0, 1, 2, 1, 0, 0},  // 25-28
    {1, 2, 1, 0, 1, 0, 0}, {0, 1, 1, 1, 2, 0, 0}, {2, 1, 1, 1, 0, 0, 0}, {1, 0, 0, 1, 2, 0, 0},  // 29-32
    {1, 2, 2, 1, 0, 0, 0}, {1, 1, 0, 1, 2, 0, 0}, {1, 1, 2, 1, 0, 0, 0}, {0, 1, 0, 1, 2, 0, 0},  // 33-36
    {2, 1, 2, 1, 0, 0, 0}, {2, 1, 0, 0, 1, 0, 0}, {0, 1, 2, 2, 1, 0, 0}, {0, 1, 1, 2, 1, 0, 0},  // 37-40
    {0, 0, 0, 1, 2, 0, 0}, {2, 2, 2, 1, 0, 0, 0}, {2, 0, 1, 0, 2, 0, 0}, {0, 2, 1, 2, 0, 0, 0},  // 41-44
    {0, 0, 0, 2, 2, 0, 0}, {2, 2, 2, 0, 0, 0, 0}, {0, 0, 2, 2, 2, 0, 0}, {2, 2, 0, 0, 0, 0, 0},  // 45-48
    {2, 0, 1, 0, 1, 0, 0}, {0, 2, 1, 2, 1, 0, 0},                                                // 49-50
};

const sLineTagPosition g_sLineTagPositions[LS_NUM_PAYLINES] = {
    {2, 319},   {2, 202},   {2, 436},   {2, 241},   {2, 397},   {2, 163},   {2, 475},   {2, 280},    // 1-8
    {2, 358},   {2, 85},    {2, 553},   {2, 124},   {2, 514},   {990, 144}, {990, 494}, {990, 299},  // 9-16
    {990, 338}, {990, 105}, {990, 533}, {990, 183}, {990, 455}, {990, 377}, {990, 260}, {990, 221},  // 17-24
    {990, 416}, {26, 144},  {26, 494},  {26, 299},  {26, 338},  {26, 105},  {26, 533},  {26, 221},   // 25-32
    {26, 260},  {26, 377},  {26, 416},  {26, 183},  {26, 455},  {964, 319}, {964, 280}, {964, 358},  // 33-40
    {964, 475}, {964, 124}, {964, 514}, {964, 163}, {964, 436}, {964, 85},  {964, 553}, {964, 202},  // 41-48
    {964, 241}, {964, 397},                                                                          // 49-50
};

namespace {
// Fills the reels a pay record leaves open. Symbol 2 pays 1000 for {2, 2, 2, 2, 2}, 200 for {2, 2,
// 2, 2, A} and 50 for {2, 2, 2, A, A}; a run of five fits all three, so the fuller pattern has to
// be listed first.
constexpr int32_t A = PAY_ANY;
}  // namespace

// Line records are listed by descending pay, so the first match pays most.
sMobPaytableData g_sLS_Paytable = {
    15,                // symbols
    LS_SYM_BONUS,      // bonus symbol
    LS_SYM_FREESPIN,   // scatter symbol
    {12, 13, 14, 15},  // feature symbols
    {0, 0, 0},         // any-bar symbols
    {LS_SYM_LOGO, 0, 0},
    2,
    {LS_SYM_BONUS, LS_SYM_FREESPIN},
    9,
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {},
    31,
    {
        // type, pay, free-spin pay, code, free-spin code, count, symbol, reels 1-7, hits, free-spin hits
        {0, 10000, 10000, 0, 0, 5, 0, {1, 1, 1, 1, 1, 0, 0}, 0, 0},           // 0
        {0, 2000, 2000, 0, 0, 5, 0, {1, 1, 1, 1, A, 0, 0}, 0, 0},             // 1
        {0, 1000, 1000, 0, 0, 5, 0, {2, 2, 2, 2, 2, 0, 0}, 0, 0},             // 2
        {0, 500, 500, 0, 0, 5, 0, {3, 3, 3, 3, 3, 0, 0}, 0, 0},               // 3
        {0, 250, 250, 0, 0, 5, 0, {4, 4, 4, 4, 4, 0, 0}, 0, 0},               // 4
        {0, 200, 200, 0, 0, 5, 0, {5, 5, 5, 5, 5, 0, 0}, 0, 0},               // 5
        {0, 200, 200, 0, 0, 5, 0, {2, 2, 2, 2, A, 0, 0}, 0, 0},               // 6
        {0, 200, 200, 0, 0, 5, 0, {1, 1, 1, A, A, 0, 0}, 0, 0},               // 7
        {0, 150, 150, 0, 0, 5, 0, {3, 3, 3, 3, A, 0, 0}, 0, 0},               // 8
        {0, 150, 150, 0, 0, 5, 0, {6, 6, 6, 6, 6, 0, 0}, 0, 0},               // 9
        {0, 125, 125, 0, 0, 5, 0, {7, 7, 7, 7, 7, 0, 0}, 0, 0},               // 10
        {0, 125, 125, 0, 0, 5, 0, {4, 4, 4, 4, A, 0, 0}, 0, 0},               // 11
        {0, 100, 100, 0, 0, 5, 0, {8, 8, 8, 8, 8, 0, 0}, 0, 0},               // 12
        {0, 100, 100, 0, 0, 5, 0, {9, 9, 9, 9, 9, 0, 0}, 0, 0},               // 13
        {0, 75, 75, 0, 0, 5, 0, {5, 5, 5, 5, A, 0, 0}, 0, 0},                 // 14
        {0, 75, 75, 0, 0, 5, 0, {6, 6, 6, 6, A, 0, 0}, 0, 0},                 // 15
        {0, 50, 50, 0, 0, 5, 0, {7, 7, 7, 7, A, 0, 0}, 0, 0},                 // 16
        {0, 50, 50, 0, 0, 5, 0, {2, 2, 2, A, A, 0, 0}, 0, 0},                 // 17
        {0, 25, 25, 0, 0, 5, 0, {8, 8, 8, 8, A, 0, 0}, 0, 0},                 // 18
        {0, 25, 25, 0, 0, 5, 0, {3, 3, 3, A, A, 0, 0}, 0, 0},                 // 19
        {0, 20, 20, 0, 0, 5, 0, {9, 9, 9, 9, A, 0, 0}, 0, 0},                 // 20
        {0, 20, 20, 0, 0, 5, 0, {4, 4, 4, A, A, 0, 0}, 0, 0},                 // 21
        {0, 20, 20, 0, 0, 5, 0, {5, 5, 5, A, A, 0, 0}, 0, 0},                 // 22
        {0, 15, 15, 0, 0, 5, 0, {6, 6, 6, A, A, 0, 0}, 0, 0},                 // 23
        {0, 10, 10, 0, 0, 5, 0, {7, 7, 7, A, A, 0, 0}, 0, 0},                 // 24
        {0, 10, 10, 0, 0, 5, 0, {8, 8, 8, A, A, 0, 0}, 0, 0},                 // 25
        {0, 5, 5, 0, 0, 5, 0, {9, 9, 9, A, A, 0, 0}, 0, 0},                   // 26
        {2, 0, 0, -1, 0, 5, LS_SYM_BONUS, {0, 0, 0, 0, 0, 0, 0}, 0, 0},       // 27
        {2, 0, 0, -2, 0, 4, LS_SYM_BONUS, {0, 0, 0, 0, 0, 0, 0}, 0, 0},       // 28
        {2, 0, 0, -3, 0, 3, LS_SYM_BONUS, {0, 0, 0, 0, 0, 0, 0}, 0, 0},       // 29
        {3, 2, 2, -10, -7, 3, LS_SYM_FREESPIN, {0, 0, 0, 0, 0, 0, 0}, 0, 0},  // 30
    },
};

// Reels 2 to 5 are the same in every set; the sets differ on reel 1.
#define LS_REELS_2_TO_5                                                                                      \
    {10, 6, 9, 8, 5, 7, 1, 4, 9, 7, 8, 9, 3,  2, 6, 7, 4, 9, 5, 3, 8, 7,                                     \
     6,  8, 3, 1, 8, 2, 5, 9, 6, 7, 3, 9, 10, 8, 5, 6, 9, 4, 7, 8, 4},                                       \
        {8, 3, 7,  6, 5, 3, 6, 7, 8, 10, 3, 9, 4, 1, 6,  3, 4, 9,  7, 8, 4, 11, 7,                           \
         5, 6, 10, 8, 2, 7, 9, 2, 7, 3,  8, 6, 9, 4, 11, 5, 9, 10, 8, 6, 9, 11},                             \
        {1, 4, 8, 6, 7, 9, 8, 7, 5, 9, 7, 4, 6, 8, 3, 5, 9, 10, 8, 7, 2, 6, 9}, {                            \
        4, 9, 7, 6, 10, 3, 8, 4, 6, 1, 10, 3, 9, 2, 6, 7, 10, 5, 9, 3, 8, 11, 7, 9, 5, 4, 1, 7, 2, 6, 11, 8, \
            3, 5, 8, 7, 9, 4, 5, 2, 6, 4, 11, 8, 5                                                           \
    }
// Each length must equal the symbol count of its strip, because the strip array has room for 128
// and its remainder is zero, which is no symbol.
#define LS_REEL_LENGTHS                                                                                      \
    { 23, 43, 45, 23, 45, 0, 0 }

// Reel 1 has 9, 9 and 8 at positions 0, 5 and 7, where set 94 has the better paying 7, 5 and 6.
// Its bonus, free-spin and wild symbols are the same in both.
SMobReelData g_sLS_ReelSet92 = {
    92,
    5,
    LS_REEL_LENGTHS,
    {{9, 2, 8, 6, 11, 9, 7, 8, 10, 9, 4, 8, 5, 9, 1, 8, 3, 11, 6, 9, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
SMobReelData g_sLS_ReelSet94 = {
    94,
    5,
    LS_REEL_LENGTHS,
    {{7, 2, 8, 6, 11, 5, 7, 6, 10, 9, 4, 8, 5, 9, 1, 8, 3, 11, 6, 9, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
// Differs from set 94 at position 19, where 8 replaces 9, and by swapping the 8 and 3 at positions
// 15 and 16.
SMobReelData g_sLS_ReelSet95 = {
    95,
    5,
    LS_REEL_LENGTHS,
    {{7, 2, 8, 6, 11, 5, 7, 6, 10, 9, 4, 8, 5, 9, 1, 3, 8, 11, 6, 8, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
// Compared with set 94, position 11 turns from 8 to 6 and position 19 from 9 to 8.
SMobReelData g_sLS_ReelSet96 = {
    96,
    5,
    LS_REEL_LENGTHS,
    {{7, 2, 8, 6, 11, 5, 7, 6, 10, 9, 4, 6, 5, 9, 1, 8, 3, 11, 6, 8, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
SMobReelData g_sLS_ReelSet97 = {
    97,
    5,
    LS_REEL_LENGTHS,
    {{7, 2, 8, 6, 11, 5, 7, 6, 10, 9, 4, 6, 5, 9, 1, 6, 3, 11, 6, 8, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
// One step from set 97: position 5 holds 4 instead of 5, and four of symbol 4 pay 125 against 75.
SMobReelData g_sLS_ReelSet98 = {
    98,
    5,
    LS_REEL_LENGTHS,
    {{7, 2, 8, 6, 11, 4, 7, 6, 10, 9, 4, 6, 5, 9, 1, 6, 3, 11, 6, 8, 7, 5, 10}, LS_REELS_2_TO_5},
    {},
};
#undef LS_REELS_2_TO_5
#undef LS_REEL_LENGTHS

// SetRTP finds a set by its nRTP, not by its place here, so 93 has no match and falls back to the
// model's default of 94.
SMobReelData* const g_pLS_ReelSets[LS_NUM_REEL_SETS] = {
    &g_sLS_ReelSet92, &g_sLS_ReelSet94, &g_sLS_ReelSet95,
    &g_sLS_ReelSet96, &g_sLS_ReelSet97, &g_sLS_ReelSet98,
};

namespace {
// Round 1 prizes of the three bonus indexes scale 1 : 2 : 3; round 2 likewise.
const int32_t kRound1Weights[11] = {7, 8, 11, 8, 6, 3, 3, 2, 2, 2, 1};
// Only the ratios count: the sum is 13, so the smallest prize has 6 chances in 13 and the largest
// has 1. Entries pair by index with the round 2 prize lists.
const int32_t kRound2Weights[4] = {6, 4, 2, 1};
const int32_t kBonus3Round1[11] = {75, 80, 100, 120, 125, 150, 200, 250, 300, 400, 500};
const int32_t kBonus3Round2[4] = {200, 500, 750, 1000};
const int32_t kBonus4Round1[11] = {150, 160, 200, 240, 250, 300, 400, 500, 600, 800, 1000};
const int32_t kBonus4Round2[4] = {400, 1000, 1500, 2000};
const int32_t kBonus5Round1[11] = {225, 240, 300, 360, 375, 450, 600, 750, 900, 1200, 1500};
const int32_t kBonus5Round2[4] = {600, 1500, 2250, 3000};
}  // namespace

// The leading weights 225 and 122 give round 2 a chance of 122 / 347, about 35%. With round means
// of 140.1 and 438.5, the expected prize is about 294.
const CMobMathModelInfo g_sLS_BonusInfo3[2] = {
    {225, 11, kRound1Weights, kBonus3Round1},
    {122, 4, kRound2Weights, kBonus3Round2},
};
// Equal weights give round 2 one chance in two, for an expected prize of about 719.
const CMobMathModelInfo g_sLS_BonusInfo4[2] = {
    {1, 11, kRound1Weights, kBonus4Round1},
    {1, 4, kRound2Weights, kBonus4Round2},
};
// Weights 1 and 4 bring round 2 in four cases out of five, for an expected prize of about 1473.
const CMobMathModelInfo g_sLS_BonusInfo5[2] = {
    {1, 11, kRound1Weights, kBonus5Round1},
    {4, 4, kRound2Weights, kBonus5Round2},
};

// Stops are strip positions, so editing a strip means checking them again. In entry 0 the
// positions after the stops are 2, 3, 0, 2 and 6 (44 + 1 wraps to 0 on a strip of 45), and all
// hold symbol 8: five of a kind on the middle row.
CMobDeckEntry g_sLS_First5OfAKindDeck92[5] = {
    {0, {1, 2, 44, 1, 5, 0, 0}}, {0, {2, 3, 0, 2, 6, 0, 0}}, {0, {0, 18, 43, 0, 4, 0, 0}},
    {0, {2, 2, 43, 1, 6, 0, 0}}, {0, {0, 2, 0, 1, 4, 0, 0}},
};
// Entry 2 stops reel 2 at 1 instead of 18; either way symbol 8 lies two positions on, at 3 or 20.
CMobDeckEntry g_sLS_First5OfAKindDeck94[5] = {
    {0, {1, 2, 44, 1, 5, 0, 0}}, {0, {2, 3, 0, 2, 6, 0, 0}}, {0, {0, 1, 43, 0, 4, 0, 0}},
    {0, {2, 2, 43, 1, 6, 0, 0}}, {0, {0, 2, 0, 1, 4, 0, 0}},
};
// These stops give line wins, not three free-spin symbols: entry 1 lands symbol 9 at positions 9,
// 11 and 17 of the first three reels.
CMobDeckEntry g_sLS_FreeSpinDeck92[2] = {
    {0, {11, 7, 39, 0, 40, 0, 0}},
    {0, {9, 11, 17, 10, 38, 0, 0}},
};
// The stops of set 92 serve here too, as reel 1 is the same in both sets from position 8 on; the
// separate array keeps its own dealt flags.
CMobDeckEntry g_sLS_FreeSpinDeck94[2] = {
    {0, {11, 7, 39, 0, 40, 0, 0}},
    {0, {9, 11, 17, 10, 38, 0, 0}},
};
CMobDeckEntry g_sLS_EverySpinAWinDeck94[3] = {
    {0, {9, 0, 17, 10, 38, 0, 0}},
    {0, {11, 39, 19, 22, 36, 0, 0}},
    {0, {20, 38, 22, 20, 30, 0, 0}},
};
