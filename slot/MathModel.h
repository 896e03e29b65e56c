#pragma once
// The generic slot math model: reel sets by return to player, paytable,
// bonus prize tables, free-spin rules and special decks of pre-set stops.
// A machine is a subclass that fills these tables in its constructor.

#include <cstdint>

#include "slot/Paytable.h"

// Capacity of one reel strip.
constexpr int MOB_MAX_REEL_LENGTH = 128;
// Most reel sets a model holds.
constexpr int MOB_MAX_REEL_SETS = 16;
// Bonus indexes run from 1 to this.
constexpr int MOB_MAX_BONUS_INDEX = 7;
// Rounds per bonus index.
constexpr int MOB_MAX_BONUS_ROUNDS = 2;

// One reel set: a flat record of int32.
struct SMobReelData {
    int32_t nRTP;                                        // percent; the key SetRTP matches
    int32_t nNumReels;                                   // reels in play
    int32_t nReelLength[MOB_MAX_REELS];                  // strip lengths; 0 for reels not in play
    int32_t nStrip[MOB_MAX_REELS][MOB_MAX_REEL_LENGTH];  // symbols from position 0, ended by 0
    int32_t nRest[905];                                  // second block, unused
};

// One bonus round's weighted prize table.
struct CMobMathModelInfo {
    int32_t nWeight;          // chance weight of reaching this round
    int32_t nCount;           // number of prizes
    const int32_t* pWeights;  // prize weights [nCount]
    const int32_t* pValues;   // prize values [nCount]
};

// One pre-set spin.
struct CMobDeckEntry {
    uint8_t bDealt;  // set once the entry has been dealt
    int32_t nReelStops[MOB_MAX_REELS];
};

static_assert(sizeof(SMobReelData) == (2 + 7 + 7 * 128 + 905) * sizeof(int32_t));
static_assert(sizeof(CMobDeckEntry) == 32);  // flag, three bytes of alignment, seven stops

enum eMobSpecialDeckType {
    DECK_NONE = 0,
    DECK_FIRST_FIVE_OF_A_KIND = 1,
    DECK_FREE_SPINS = 2,
    DECK_EVERY_SPIN_A_WIN = 3,
};

class CMobMathModel {
public:
    CMobMathModel();
    // Deletes the paytable object.
    virtual ~CMobMathModel();

    CMobMathModel(const CMobMathModel&) = delete;
    CMobMathModel& operator=(const CMobMathModel&) = delete;

    // Activates the first set with this RTP, else the default RTP's; false when neither exists.
    virtual bool SetRTP(int nRTP);
    // Store the line limits (kept for machines; nothing reads them here).
    virtual void SetMinLines(int nLines);
    virtual void SetMaxLines(int nLines);
    // Copies up to 16 set pointers, stores the count and default RTP, then SetRTP(default).
    virtual void SetReelTables(int nCount, SMobReelData** ppSets, int nDefaultRTP);
    // Expected prize of a bonus index: round 1's mean plus round 2's mean times its chance.
    virtual double GetAverageBonusAward(int nBonus);
    // The same over the multiplier tables.
    virtual double GetAverageBonusMultiplier(int nBonus);
    // The free-spin multiplier; the arguments are ignored.
    virtual int GetFreespinMult(int nSpin, int nSpins);
    // The free-spin multiplier as both minimum and maximum.
    virtual void GetMinMaxFreespinMult(int* pMin, int* pMax);
    // A prize of round 1 or 2 of a bonus index; nPick -1 draws at random
    // (round 2 then returns 0 when it does not take place); else value[nPick mod count].
    virtual int GetBonusWin(int nBonus, int nRound, int nPick);
    // The same on the multiplier tables; 1 when round 2 does not take place.
    virtual int GetBonusMultiplier(int nBonus, int nRound, int nPick);
    // A random feature type; 0 here.
    virtual int GetRandomFeature();
    // Number of symbols minus feature symbols.
    virtual int GetNumBaseSymbols();
    // How many of the four feature symbol slots are non-zero.
    virtual int GetNumFeatureSymbols();
    // The paytable's number of symbols.
    virtual int GetNumSymbols();
    // The feature symbol of type 0 to 3, else 0.
    virtual int GetFeatureSymbol(int nType);
    // Chooses the active special deck; nothing here, machines override.
    virtual void SelectDeck(eMobSpecialDeckType eType);

    // Stores the rounds of bonus index 1..7 and copies that many entries of each non-null array.
    void SetBonusInfo(int nBonus, int nRounds, const CMobMathModelInfo* pPrizes,
                      const CMobMathModelInfo* pMultipliers);
    // Keeps at most 7 characters of the code.
    void SetGameCode(const char* szCode);
    // Makes a deck active (0 and null for none); position to 0, dealt flags kept.
    void SetDeck(int nSize, CMobDeckEntry* pDeck);

    // The set with this RTP, or null.
    SMobReelData* GetReelDataByRTP(int nRTP) const;
    // The set at this index, or null when out of range.
    SMobReelData* GetReelDataByIndex(int nIndex) const;
    // Stored round count of a bonus index (0 when unconfigured).
    int GetBonusRoundCount(int nBonus) const;
    // Prize count of one round (1 or 2) of a bonus index.
    int GetBonusAwardCount(int nBonus, int nRound) const;

    // Position to 0 and every dealt flag cleared.
    void ResetDeck();
    // Deals the entry at the position and advances (resetting at the end); null without a deck.
    CMobDeckEntry* GetNextDeckEntry();
    // Deals the first undealt entry from a random start, cyclically; null without a deck.
    CMobDeckEntry* GetDeckRandomReelStops();

    // Accessors.
    SMobReelData* GetActiveReelData() const { return m_pReelData; }
    CMobPaytable* GetPaytable() const { return m_pPaytable; }
    sMobPaytableData* GetPaytableData() const { return m_pPaytable ? m_pPaytable->m_pData : nullptr; }
    int GetCurrentRTP() const { return m_nCurrentRTP; }
    int GetDefaultRTP() const { return m_nDefaultRTP; }
    int GetMaxFreespins() const { return m_nMaxFreespins; }
    int GetNumReelSets() const { return m_nNumReelSets; }
    const char* GetGameCode() const { return m_szGameCode; }
    const CMobMathModelInfo* GetBonusInfo(int nBonus, int nRound) const;
    int GetDeckSize() const { return m_nDeckSize; }
    int GetDeckPosition() const { return m_nDeckPosition; }
    CMobDeckEntry* GetDeck() const { return m_pDeck; }

    int32_t m_nCurrentRTP;
    int32_t m_nDefaultRTP;
    int32_t m_nMinLines;
    int32_t m_nMaxLines;
    int32_t m_nBonusRoundCount[MOB_MAX_BONUS_INDEX];
    int32_t m_nFreespinMult;
    int32_t m_nMaxFreespins;
    int32_t m_nDeckSize;
    int32_t m_nDeckPosition;
    CMobDeckEntry* m_pDeck;
    int32_t m_nNumReelSets;
    SMobReelData* m_pReelSets[MOB_MAX_REEL_SETS];
    CMobMathModelInfo m_sBonusInfo[MOB_MAX_BONUS_INDEX][MOB_MAX_BONUS_ROUNDS];
    CMobMathModelInfo m_sBonusMultInfo[MOB_MAX_BONUS_INDEX][MOB_MAX_BONUS_ROUNDS];
    SMobReelData* m_pReelData;
    CMobPaytable* m_pPaytable;
    char m_szGameCode[8];

private:
    int DrawBonus(const CMobMathModelInfo (*info)[MOB_MAX_BONUS_ROUNDS], int nBonus, int nRound, int nPick,
                  int nNoRoundValue);
};
