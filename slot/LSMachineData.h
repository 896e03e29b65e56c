#pragma once
// The data of the "LS" machine: symbols, paylines, paytable, reel sets,
// bonus prize tables and special decks.

#include <cstdint>

#include "slot/MathModel.h"
#include "slot/Paytable.h"

class CMobSpriteSheet;

// One symbol table entry.
struct sSymbolInfo {
    uint8_t bScaleXByY;     // width scaled by the vertical content scale
    const char* pAnimFile;  // frame list in the machine's sheet directory, or an image
    const char* pName;
    int32_t nHighlightStyle;      // how a winning symbol is highlighted
    float fScale;                 // drawn at scale x content scale
    CMobSpriteSheet* pAnimation;  // loaded animation, filled at load
};

constexpr int LS_NUM_REELS = 5;
constexpr int LS_NUM_ROWS = 3;
constexpr int LS_NUM_PAYLINES = 50;
constexpr int LS_NUM_REEL_SETS = 6;
constexpr int LS_NUM_SYMBOL_SLOTS = 32;

// Symbol numbers.
enum eLSSymbol {
    LS_SYM_LOGO = 1,  // wild
    LS_SYM_LEPRECHAUN = 2,
    LS_SYM_COIN = 3,
    LS_SYM_SEVEN = 4,
    LS_SYM_HORSESHOE = 5,
    LS_SYM_HAT = 6,
    LS_SYM_MUSHROOMS = 7,
    LS_SYM_SHOES = 8,
    LS_SYM_PIPE = 9,
    LS_SYM_BONUS = 10,
    LS_SYM_FREESPIN = 11,  // scatter
    LS_SYM_BONUS_XP = 12,
    LS_SYM_BONUS_PIECE = 13,
    LS_SYM_FRENZY_SPINS = 14,
    LS_SYM_BIG_WIN = 15,
};

// Entry s - 1 describes symbol s; entries 0 to 10 are static, 11 to 14 are
// copied from the feature table at load when features are enabled.
extern sSymbolInfo g_sTT_SymbolInfo[LS_NUM_SYMBOL_SLOTS];
// The feature symbols 12 to 15, in feature-type order 0 to 3.
extern const sSymbolInfo g_sTT_FeatureSymbolInfo[4];
// Symbol names shown by the scene: "Symbol 01" to "Symbol 32" until replaced.
extern const char* g_pSymbolNames[LS_NUM_SYMBOL_SLOTS];
// Sound of each base symbol 1 to 11, null-ended.
extern const char* const g_pTT_SymbolSoundFiles[12];
// Reel spin sounds of normal spins and of free spins; six slots, null-ended.
extern const char* const g_pTT_SpinSoundFiles[6];
extern const char* const g_pTT_RespinSoundFiles[6];

// Row crossed on each reel by line n (entry n - 1); reels 6 and 7 hold 0.
extern const int32_t g_nLineSymbolIntersection[LS_NUM_PAYLINES][MOB_MAX_REELS];
// Number-tag position of each line, in design coordinates.
struct sLineTagPosition {
    int32_t x;
    int32_t y;
};
extern const sLineTagPosition g_sLineTagPositions[LS_NUM_PAYLINES];

// The paytable (31 records); hit counters live in it.
extern sMobPaytableData g_sLS_Paytable;

// The reel sets, one per RTP: 92, 94, 95, 96, 97, 98.
extern SMobReelData g_sLS_ReelSet92, g_sLS_ReelSet94, g_sLS_ReelSet95, g_sLS_ReelSet96, g_sLS_ReelSet97,
    g_sLS_ReelSet98;
extern SMobReelData* const g_pLS_ReelSets[LS_NUM_REEL_SETS];

// Bonus prize tables for 3, 4 and 5 bonus symbols: [round - 1].
extern const CMobMathModelInfo g_sLS_BonusInfo3[2];
extern const CMobMathModelInfo g_sLS_BonusInfo4[2];
extern const CMobMathModelInfo g_sLS_BonusInfo5[2];

// Special decks (dealt flags live in the entries).
extern CMobDeckEntry g_sLS_First5OfAKindDeck92[5];
extern CMobDeckEntry g_sLS_First5OfAKindDeck94[5];
extern CMobDeckEntry g_sLS_FreeSpinDeck92[2];
extern CMobDeckEntry g_sLS_FreeSpinDeck94[2];
extern CMobDeckEntry g_sLS_EverySpinAWinDeck94[3];
