#pragma once
// Paytable records and the paytable of a slot machine.

#include <cstdint>

// Largest reel count a machine may have.
constexpr int MOB_MAX_REELS = 7;
// Rows of the symbol grid kept per reel (three are visible on this machine).
constexpr int MOB_MAX_ROWS = 6;
// Capacity of the record array of sMobPaytableData.
constexpr int MOB_MAX_PAY_RECORDS = 64;

// Reel symbol codes of line records.
constexpr int PAY_ANY = 100;       // anything; the position is not counted
constexpr int PAY_ANY_WILD = 200;  // any wild symbol
constexpr int PAY_ANY_BAR = 300;   // any any-bar symbol

// Record types.
constexpr int PAY_TYPE_LINE = 0;             // line pay
constexpr int PAY_TYPE_LINE_NEEDS_WILD = 1;  // line pay that needs a wild on the line
constexpr int PAY_TYPE_BONUS_RUN = 2;        // run of bonus symbols from the leftmost reel
constexpr int PAY_TYPE_SCATTER = 3;          // symbols anywhere in view

// One paytable record: sixteen int32 values.
struct sMobPayRecord {
    int32_t nType;                       // PAY_TYPE_*; negative: ignored
    int32_t nPay;                        // multiplier in the base game
    int32_t nFreeSpinPay;                // multiplier while free spins run
    int32_t nCode;                       // result code in the base game (bonus and scatter records)
    int32_t nFreeSpinCode;               // result code during free spins; 0 on a scatter: no award then
    int32_t nCount;                      // bonus run length or scatter count; reels for line records
    int32_t nSymbol;                     // symbol of a bonus or scatter record
    int32_t nReelSymbol[MOB_MAX_REELS];  // line records: symbol or PAY_* code per reel
    int32_t nHits;                       // wins by this record in the base game
    int32_t nFreeSpinHits;               // wins by this record while free spins run
};
static_assert(sizeof(sMobPayRecord) == 16 * sizeof(int32_t));

// The paytable: header, symbol classes and records (first match wins).
struct sMobPaytableData {
    int32_t nNumSymbols;         // highest symbol number
    int32_t nBonusSymbol;        // symbol that starts the bonus round
    int32_t nScatterSymbol;      // symbol that pays and awards free spins anywhere
    int32_t nFeatureSymbol[4];   // symbols of random feature types 0 to 3; 0 none
    int32_t nAnyBarSymbol[3];    // symbols matching PAY_ANY_BAR
    int32_t nWildSymbol[3];      // symbols that substitute for others
    int32_t nNumWildExceptions;  // entries of nWildException in use
    int32_t nWildException[32];  // symbols wilds may not stand for, ended by 0
    int32_t nNumDisplaySymbols;  // entries of nDisplaySymbol in use
    int32_t nDisplaySymbol[32];  // help screen order of the line-paying symbols
    char* pSymbolName[32];       // names, or null
    int32_t nNumRecords;         // records in use
    sMobPayRecord sRecord[MOB_MAX_PAY_RECORDS];
};

// Thin owner of a paytable with the symbol class tests.
class CMobPaytable {
public:
    // Points at pData; with bOwned set the destructor frees the names (malloc) and the table (new).
    explicit CMobPaytable(sMobPaytableData* pData = nullptr, bool bOwned = false);
    virtual ~CMobPaytable();

    CMobPaytable(const CMobPaytable&) = delete;
    CMobPaytable& operator=(const CMobPaytable&) = delete;

    // Returns 1 + the index of the first symbol name equal to szName, or 0.
    int SymbolNameToNumber(const char* szName) const;
    // True when nSymbol >= 0 and equals one of the three wild slots.
    bool IsSymbolWild(int nSymbol) const;
    // True when nSymbol >= 0 and equals one of the three any-bar slots.
    bool IsSymbolAnyBar(int nSymbol) const;
    // False when nSymbol is in the wild-exception list, true otherwise.
    bool IsWildValid(int nSymbol) const;
    // Hooks for machines; do nothing here.
    virtual void HitsFunc() {}
    virtual void InformationFunc() {}

    // The table this object points at.
    sMobPaytableData* GetData() const { return m_pData; }

    uint8_t m_bOwned;
    sMobPaytableData* m_pData;
};

// Free-function forms of the class tests, on the table itself.
inline bool MobIsSymbolWild(const sMobPaytableData& pt, int nSymbol) {
    return nSymbol >= 0 &&
           (pt.nWildSymbol[0] == nSymbol || pt.nWildSymbol[1] == nSymbol || pt.nWildSymbol[2] == nSymbol);
}

inline bool MobIsSymbolAnyBar(const sMobPaytableData& pt, int nSymbol) {
    return nSymbol >= 0 && (pt.nAnyBarSymbol[0] == nSymbol || pt.nAnyBarSymbol[1] == nSymbol ||
                            pt.nAnyBarSymbol[2] == nSymbol);
}

inline bool MobIsWildValid(const sMobPaytableData& pt, int nSymbol) {
    const int n = pt.nNumWildExceptions < 0 ? 0 : (pt.nNumWildExceptions > 32 ? 32 : pt.nNumWildExceptions);
    for (int i = 0; i < n; ++i)
        if (pt.nWildException[i] == nSymbol) return false;
    return true;
}
