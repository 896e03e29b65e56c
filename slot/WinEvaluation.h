#pragma once
// Win evaluation of one spin: every played line by the line and bonus-run
// rules, the keep-the-best-bonus rule, then the scatter records. The machine
// scene, the analyzer and the simulator all call this one piece of code.
//
// CMobWinEvaluator::Evaluate does no allocation and no I/O; Init builds the
// lookup tables once for a paytable.

#include <cstdint>
#include <vector>

#include "slot/MathModel.h"
#include "slot/Paytable.h"

// Capacity of the line-win record array.
constexpr int MOB_MAX_LINE_WINS = 256;

// One line's win record; entry n - 1 for line n until the scene sorts them.
struct sMobLineWinInfo {
    int32_t nCount;     // symbols counted by the winning record; 0 for no win
    uint64_t nCredits;  // the line's win before multipliers
    int32_t nBonus;     // the record's code; negative starts the pick bonus
    int32_t nSymbol;    // winning symbol
    int32_t nLine;      // payline index, 0-based
    uint8_t bWildUsed;  // a wild stood in on the line
    uint8_t bAnyBar;    // the record's code on the last reel is PAY_ANY_BAR
};

static_assert(sizeof(sMobLineWinInfo) == 32);

// The spin's scatter record.
struct sMobScatterWinInfo {
    int32_t nGrid[MOB_MAX_REELS][MOB_MAX_ROWS];  // evaluated scatter symbol where it stands in view, else 0
    int32_t nCount;                              // scatters counted (set when a record wins)
    uint64_t nCredits;                           // scatter win
    int32_t nBonus;                              // code; -n awards n free spins
    int32_t nSymbol;                             // the winning scatter record's symbol
};

// A symbol grid: [reel][row], rows 0 .. visible rows - 1 in use.
using MobSymbolGrid = int32_t[MOB_MAX_REELS][MOB_MAX_ROWS];

// Outcome of one line by the line and bonus-run rules.
struct sMobLineResult {
    int32_t nRecord;  // index of the matching record, -1 for none
    int32_t nCount;   // counted positions (line record) or run length (bonus run)
    int32_t nSymbol;  // winning symbol
    bool bWildUsed;   // a wild stood in
    bool bAnyBar;     // the record's last reel code is PAY_ANY_BAR
    bool bBonusRun;   // the record is a bonus run
};

// The plain rule-by-rule evaluation of one line's symbols s[0..nNumReels-1]
// against the records in table order (bit r of nWildReelMask: reel r is wild).
// Returns the matching record's index, or -1; fills *pOut when not null.
int MobEvaluateLine(const sMobPaytableData& pt, const int32_t* pSymbols, int nNumReels,
                    uint32_t nWildReelMask, sMobLineResult* pOut);

// Fills grid rows 0..nNumRows-1 of each reel from strips at the stops:
// strip[(stop + k) mod length] (stop + k when the length is 0).
void MobFillSymbolGrid(const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], const int32_t* pLengths, int nNumReels,
                       int nNumRows, const int32_t* pStops, MobSymbolGrid& grid);

// The wild-reel flags (one bool per reel, up to 7) as the mask sMobEvalParams takes.
inline uint32_t MobWildReelMask(const bool* pWildReels, int nNumReels = MOB_MAX_REELS) {
    uint32_t mask = 0;
    for (int r = 0; pWildReels && r < nNumReels && r < MOB_MAX_REELS; ++r)
        if (pWildReels[r]) mask |= 1u << r;
    return mask;
}

// What one spin is evaluated with.
struct sMobEvalParams {
    int32_t nNumLines = 1;         // played lines, 1 .. the evaluator's payline count
    uint64_t nCreditsPerLine = 1;  // line bet; line pays multiply it, scatters pay x lines x it
    bool bFreeSpin = false;        // free spins run: free-spin pay and code columns
    bool bCounting = false;        // add each win to the records' hit counters
    uint32_t nWildReelMask = 0;    // bit r set: reel r counts as wild in every position
    uint64_t* pRecordHits =
        nullptr;  // optional counters per record, incremented on each win like the hit counters
};

// Totals of one spin, after the keep-the-best-bonus rule.
struct sMobSpinResult {
    uint64_t nLineCredits;     // sum of the played lines' credits (before multipliers)
    uint64_t nScatterCredits;  // the scatter record's credits
    int32_t nWinLines;         // played lines left with a non-zero count
    int32_t nBonusCount;       // length of the kept bonus run; 0 for none
    int32_t nBonusCode;        // its code (negative starts the pick bonus); 0 for none
    int32_t nBonusLine;        // its line, 0-based; -1 for none
    int32_t nBonusRecord;      // its record index; -1 for none
    int32_t nScatterRecord;    // winning scatter record index; -1 for none
    int32_t nScatterCount;     // symbols it counted
    int32_t nScatterCode;      // its code in the column in use (-n: n free spins)
    bool bFreeSpinScatter;     // a record of the scatter symbol won
    bool bBonusScatter;        // a record of the bonus symbol won
    bool bWon;                 // any credits, a bonus run or a free-spin scatter

    uint64_t TotalCredits() const { return nLineCredits + nScatterCredits; }
};

class CMobWinEvaluator {
public:
    CMobWinEvaluator() = default;

    // Prepares evaluation of a paytable for nNumReels reels of nNumRows visible
    // rows and a payline table pLines[nNumPaylines][7] (row per reel). Builds the
    // lookup tables; the paytable and payline table must outlive the evaluator.
    // Pays, codes and counters may change afterwards; a change of record types,
    // reel codes or symbol classes needs Init again. Returns false on bad arguments.
    bool Init(sMobPaytableData* pPaytable, int nNumReels, int nNumRows,
              const int32_t (*pLines)[MOB_MAX_REELS], int nNumPaylines);

    // Evaluates a spin's grid for the first p.nNumLines paylines. Writes records
    // 0..nNumLines-1 of pLineWins (each one a win or cleared) and the whole
    // scatter record, each when not null. The scene clears the rest of its
    // 256 records itself. No allocation, no I/O.
    sMobSpinResult Evaluate(const MobSymbolGrid& grid, const sMobEvalParams& p, sMobLineWinInfo* pLineWins,
                            sMobScatterWinInfo* pScatter) const;

    // One line's outcome through the lookup tables (the same as MobEvaluateLine
    // without wild reels); returns the record index or -1.
    int LookupLine(const int32_t* pSymbols, sMobLineResult* pOut) const;

    bool IsReady() const { return m_pPaytable != nullptr; }
    // True when the lookup tables serve this paytable (else lines go rule by rule).
    bool HasFastPath() const { return m_bFast; }
    sMobPaytableData* GetPaytable() const { return m_pPaytable; }
    int GetNumReels() const { return m_nNumReels; }
    int GetNumRows() const { return m_nNumRows; }
    int GetNumPaylines() const { return m_nNumPaylines; }

private:
    struct sOutcome {
        int16_t nRecord;
        int8_t nCount;
        int8_t nSymbol;
        uint8_t bWildUsed;
        uint8_t bAnyBar;
        uint8_t bBonusRun;
    };

    uint16_t LookupId(const int32_t* s) const;

    sMobPaytableData* m_pPaytable = nullptr;
    int m_nNumReels = 0;
    int m_nNumRows = 0;
    int m_nNumPaylines = 0;
    bool m_bFast = false;
    int m_nPrefixReels = 0;
    int m_nSuffixReels = 0;
    uint8_t m_nLineCell[MOB_MAX_LINE_WINS][MOB_MAX_REELS] = {};  // flat grid index per line and reel
    int m_nNumScatterRecords = 0;
    uint8_t m_nScatterRecord[MOB_MAX_PAY_RECORDS] = {};  // scatter records in table order
    uint8_t m_nLineHead[MOB_MAX_LINE_WINS] = {};         // row combination of reels 1-3 per line
    uint8_t m_nLineTail[MOB_MAX_LINE_WINS] = {};         // row combination of reels 4-5 per line
    uint16_t m_nComboStart[MOB_MAX_ROWS * MOB_MAX_ROWS * MOB_MAX_ROWS + 1] = {};
    uint8_t m_nComboLine[MOB_MAX_LINE_WINS] = {};  // lines grouped by their rows on reels 1-3
    std::vector<uint16_t> m_nPrefix;               // suffix table index per symbols of the first reels
    std::vector<uint16_t> m_nSuffix;  // outcome ids per symbols of the last reels, table after table
    std::vector<uint8_t> m_nPrefix8;  // the same two tables in bytes, when they fit
    std::vector<uint8_t> m_nSuffix8;
    std::vector<sOutcome> m_sOutcome;  // id 0 is "no win"
};
