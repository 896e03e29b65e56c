/*
 * Finds what one spin wins. Init takes a paytable and a payline table and, when the symbols and
 * reels are few enough, runs every possible line through MobEvaluateLine once, storing the answers
 * in a prefix table and a set of suffix tables. Evaluate then reads each played line from those
 * tables, or falls back to MobEvaluateLine when reels are wild or a symbol is out of range. Both
 * ways fill the same win list, on which the hit counters, the best-bonus rule and the line totals
 * work, in that order. Scatter records come last, because a bonus run on a line shuts out the
 * bonus symbol's scatters.
 */
#include "slot/WinEvaluation.h"

#include <bit>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// A symbol takes one hex digit of a table index, so symbols 1, 2, 3 on the first reels give index
// 0x123. Evaluate's walk writes these widths out as shifts by 4 and 8, which must change together
// with this constant.
constexpr int kSymbolBits = 4;
constexpr int kSymbolMask = (1 << kSymbolBits) - 1;
// Outcome ids and suffix table indexes are stored in 16 bits, so neither may go past this value.
constexpr size_t kMaxTables = 0xFFFF;

// Counts a position as wild whether or not that wild may stand in for the record's symbol;
// PositionMatches has already settled that by the time this is asked.
inline bool IsWildAt(const sMobPaytableData& pt, const int32_t* s, int j, uint32_t wildMask) {
    return ((wildMask >> j) & 1u) != 0 || MobIsSymbolWild(pt, s[j]);
}

// One position of a line record: true when symbol sj on reel j satisfies the
// record's reel code g (the position may still be uncounted, for PAY_ANY).
inline bool PositionMatches(const sMobPaytableData& pt, int g, int sj, int j, uint32_t wildMask) {
    if (g == PAY_ANY) return true;
    const bool sWild = MobIsSymbolWild(pt, sj);
    // A wild reel satisfies any code without asking MobIsWildValid. A wild symbol needs that
    // permission, and it never stands in for a different wild: when g is itself a wild symbol,
    // only sj == g or a wild reel will do.
    return ((wildMask >> j) & 1u) != 0 || (g == PAY_ANY_BAR && MobIsSymbolAnyBar(pt, sj)) ||
           (g == PAY_ANY_WILD && sWild && MobIsWildValid(pt, PAY_ANY_WILD)) || sj == g ||
           (sWild && !MobIsSymbolWild(pt, g) && MobIsWildValid(pt, g));
}

// True when some line or bonus-run record can still match a line that starts
// with s[0..nPrefix-1]; when none can, the rest of the line does not matter.
bool AnyRecordSurvives(const sMobPaytableData& pt, const int32_t* s, int nPrefix) {
    const int nRecords = pt.nNumRecords < MOB_MAX_PAY_RECORDS ? pt.nNumRecords : MOB_MAX_PAY_RECORDS;
    for (int i = 0; i < nRecords; ++i) {
        const sMobPayRecord& rec = pt.sRecord[i];
        bool ok = true;
        if (rec.nType == PAY_TYPE_LINE || rec.nType == PAY_TYPE_LINE_NEEDS_WILD) {
            // The wild reel mask is 0 because the tables are built for spins without wild reels.
            // The needs-a-wild condition is not tested here: a prefix may be kept in vain, which
            // costs build time, but a prefix that can still win is not dropped.
            for (int j = 0; ok && j < nPrefix; ++j) ok = PositionMatches(pt, rec.nReelSymbol[j], s[j], j, 0);
        } else if (rec.nType == PAY_TYPE_BONUS_RUN) {
            for (int j = 0; ok && j < nPrefix && j < rec.nCount; ++j) ok = s[j] == rec.nSymbol;
        } else {
            // Scatter records look at the whole grid, so they cannot keep a line alive.
            continue;
        }
        if (ok) return true;
    }
    return false;
}

// Negative pays count as 0; cast straight to an unsigned type they would become enormous wins.
inline uint64_t PayOf(int32_t pay) {
    return pay > 0 ? static_cast<uint64_t>(pay) : 0;
}

}  // namespace

// The first matching record in table order wins and the search stops there, so the order of the
// records is their priority: a better win must stand before a weaker one that matches the same
// line. On no match or bad input the result is -1, and *pOut holds record -1 with everything else
// zero.
int MobEvaluateLine(const sMobPaytableData& pt, const int32_t* s, int nNumReels, uint32_t nWildReelMask,
                    sMobLineResult* pOut) {
    if (pOut) *pOut = sMobLineResult{-1, 0, 0, false, false, false};
    if (!s || nNumReels <= 0) return -1;
    if (nNumReels > MOB_MAX_REELS) nNumReels = MOB_MAX_REELS;
    int nRecords = pt.nNumRecords;
    if (nRecords > MOB_MAX_PAY_RECORDS) nRecords = MOB_MAX_PAY_RECORDS;

    for (int i = 0; i < nRecords; ++i) {
        const sMobPayRecord& rec = pt.sRecord[i];
        if (rec.nType == PAY_TYPE_LINE || rec.nType == PAY_TYPE_LINE_NEEDS_WILD) {
            // n counts the positions whose code is not PAY_ANY. The wild count and the symbol
            // search below look at reels 0 to n - 1, so they fit the counted positions when the
            // PAY_ANY codes come after all the others.
            int n = 0;
            bool ok = true;
            for (int j = 0; j < nNumReels; ++j) {
                const int g = rec.nReelSymbol[j];
                if (g == PAY_ANY) continue;
                if (!PositionMatches(pt, g, s[j], j, nWildReelMask)) {
                    ok = false;
                    break;
                }
                ++n;
            }
            if (!ok) continue;
            int wilds = 0;
            for (int j = 0; j < n; ++j)
                if (IsWildAt(pt, s, j, nWildReelMask)) ++wilds;
            bool wildUsed;
            // A line made only of wilds replaces nothing, so no wild counts as used, and a record
            // that needs a wild standing in for another symbol rejects it. A record with only
            // PAY_ANY codes also lands here, with 0 wilds of 0 positions.
            if (wilds == n) {
                if (rec.nType == PAY_TYPE_LINE_NEEDS_WILD) continue;
                wildUsed = false;
            } else {
                if (rec.nType == PAY_TYPE_LINE_NEEDS_WILD && wilds == 0) continue;
                wildUsed = wilds > 0;
            }
            int symbol = n > 0 ? s[n - 1] : 0;
            for (int j = 0; j < n; ++j) {
                if (!IsWildAt(pt, s, j, nWildReelMask)) {
                    symbol = s[j];
                    break;
                }
            }
            if (pOut)
                *pOut = sMobLineResult{
                    i, n, symbol, wildUsed, rec.nReelSymbol[nNumReels - 1] == PAY_ANY_BAR, false};
            return i;
        }
        if (rec.nType == PAY_TYPE_BONUS_RUN) {
            const int c = rec.nCount;
            // A run length of zero or less, or one longer than the line, can never match. Without
            // this test a count of 0 would match every line.
            if (c <= 0 || c > nNumReels) continue;
            bool ok = true;
            // A run starts on the first reel and takes the exact symbol only: neither wild symbols
            // nor wild reels help it.
            for (int j = 0; j < c; ++j) {
                if (s[j] != rec.nSymbol) {
                    ok = false;
                    break;
                }
            }
            if (!ok) continue;
            if (pOut) *pOut = sMobLineResult{i, c, rec.nSymbol, false, false, true};
            return i;
        }
        // Negative types are ignored; scatters are evaluated over the whole grid.
    }
    return -1;
}

void MobFillSymbolGrid(const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], const int32_t* pLengths, int nNumReels,
                       int nNumRows, const int32_t* pStops, MobSymbolGrid& grid) {
    if (nNumReels > MOB_MAX_REELS) nNumReels = MOB_MAX_REELS;
    if (nNumRows > MOB_MAX_ROWS) nNumRows = MOB_MAX_ROWS;
    for (int r = 0; r < nNumReels; ++r) {
        const int len = pLengths[r];
        const int stop = pStops[r];
        // With length 5 and stop 4, three rows read strip positions 4, 0 and 1.
        if (len > 0 && stop >= 0 && stop < len) {
            // The usual case: wrap by subtraction, no division.
            int p = stop;
            for (int k = 0; k < nNumRows; ++k) {
                grid[r][k] = pStrips[r][p];
                if (++p == len) p = 0;
            }
            continue;
        }
        for (int k = 0; k < nNumRows; ++k) {
            // In C++ the remainder keeps the sign of the dividend, so stop -1 on a strip of 5
            // gives -1 and the next line lifts it to 4. With length 0 nothing wraps, and a
            // position outside the strip array yields symbol 0.
            int p = len > 0 ? (stop + k) % len : stop + k;
            if (p < 0) p += len > 0 ? len : 0;
            grid[r][k] = (p >= 0 && p < MOB_MAX_REEL_LENGTH) ? pStrips[r][p] : 0;
        }
    }
}

// Clears the old state first, so after a false return IsReady is false and nothing of an earlier
// paytable is left to look up. A true return does not promise tables: each early "return true"
// below leaves m_bFast false, and the evaluator works rule by rule.
bool CMobWinEvaluator::Init(sMobPaytableData* pPaytable, int nNumReels, int nNumRows,
                            const int32_t (*pLines)[MOB_MAX_REELS], int nNumPaylines) {
    m_pPaytable = nullptr;
    m_bFast = false;
    m_nPrefix.clear();
    m_nSuffix.clear();
    m_nPrefix8.clear();
    m_nSuffix8.clear();
    std::memset(m_nComboStart, 0, sizeof(m_nComboStart));
    m_sOutcome.clear();
    if (!pPaytable || !pLines || nNumReels < 1 || nNumReels > MOB_MAX_REELS || nNumRows < 1 ||
        nNumRows > MOB_MAX_ROWS || nNumPaylines < 0 || nNumPaylines > MOB_MAX_LINE_WINS)
        return false;
    // Evaluate uses these rows as grid indexes without checking them again, so a row outside the
    // visible ones is refused here.
    for (int l = 0; l < nNumPaylines; ++l)
        for (int r = 0; r < nNumReels; ++r)
            if (pLines[l][r] < 0 || pLines[l][r] >= nNumRows) return false;

    m_pPaytable = pPaytable;
    m_nNumScatterRecords = 0;
    const int nRecords =
        pPaytable->nNumRecords < MOB_MAX_PAY_RECORDS ? pPaytable->nNumRecords : MOB_MAX_PAY_RECORDS;
    // Collected once, in table order, so that Evaluate need not go through every record to find
    // the few scatters.
    for (int i = 0; i < nRecords; ++i)
        if (pPaytable->sRecord[i].nType == PAY_TYPE_SCATTER)
            m_nScatterRecord[m_nNumScatterRecords++] = static_cast<uint8_t>(i);
    m_nNumReels = nNumReels;
    m_nNumRows = nNumRows;
    m_nNumPaylines = nNumPaylines;
    std::memset(m_nLineCell, 0, sizeof(m_nLineCell));
    // The grid is one contiguous array of [reel][row], so reel 2, row 1 is cell 2 * MOB_MAX_ROWS +
    // 1 counted from grid[0][0].
    for (int l = 0; l < nNumPaylines; ++l)
        for (int r = 0; r < nNumReels; ++r)
            m_nLineCell[l][r] = static_cast<uint8_t>(r * MOB_MAX_ROWS + pLines[l][r]);
    for (int l = 0; l < nNumPaylines; ++l) {
        int head = 0, tail = 0;
        // The rows are read as digits in base nNumRows. With 3 rows, a line through rows 2, 0, 1
        // gets (2 * 3 + 0) * 3 + 1 = 19. Evaluate numbers its row combinations the same way, and
        // the two must agree.
        for (int r = 0; r < 3 && r < nNumReels; ++r) head = head * nNumRows + pLines[l][r];
        for (int r = 3; r < nNumReels; ++r) tail = tail * nNumRows + pLines[l][r];
        m_nLineHead[l] = static_cast<uint8_t>(head);
        m_nLineTail[l] = static_cast<uint8_t>(tail);
    }

    // Lookup tables: the first up to three reels index a prefix table whose
    // entry is either the outcome itself (it does not depend on the rest of
    // the line) or a table over the last up to two reels.
    if (pPaytable->nNumSymbols < 0 || pPaytable->nNumSymbols > kSymbolMask || nNumReels > 5) return true;
    m_nPrefixReels = nNumReels < 3 ? nNumReels : 3;
    m_nSuffixReels = nNumReels - m_nPrefixReels;
    // Five reels give 4096 prefixes and 256 entries per suffix table. With three reels or fewer a
    // suffix table has a single entry, the outcome itself.
    const int nPrefix = 1 << (kSymbolBits * m_nPrefixReels);
    const int nSuffix = 1 << (kSymbolBits * m_nSuffixReels);

    // Id 0 must be the "no win" outcome: the lookups test for zero and never look further.
    m_sOutcome.push_back(sOutcome{-1, 0, 0, 0, 0, 0});
    std::map<std::tuple<int, int, int, int>, uint16_t> ids;
    auto idOf = [&](const sMobLineResult& r) -> uint16_t {
        if (r.nRecord < 0) return 0;
        // The any-bar and bonus-run flags are left out of the key because the record index already
        // fixes both.
        auto key = std::make_tuple(r.nRecord, r.nCount, r.nSymbol, r.bWildUsed ? 1 : 0);
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        const uint16_t id = static_cast<uint16_t>(m_sOutcome.size());
        m_sOutcome.push_back(sOutcome{static_cast<int16_t>(r.nRecord), static_cast<int8_t>(r.nCount),
                                      static_cast<int8_t>(r.nSymbol), static_cast<uint8_t>(r.bWildUsed),
                                      static_cast<uint8_t>(r.bAnyBar), static_cast<uint8_t>(r.bBonusRun)});
        ids.emplace(key, id);
        return id;
    };

    // Table 0 answers "no win" for every suffix; prefixes whose outcome does
    // not depend on the suffix share one constant table per outcome.
    m_nPrefix.assign(static_cast<size_t>(nPrefix), 0);
    m_nSuffix.assign(static_cast<size_t>(nSuffix), 0);
    // Maps an outcome to the table that holds nothing else. Outcome 0 starts out mapped to table
    // 0, so prefixes that always lose add no storage.
    std::map<uint16_t, uint16_t> constantTable = {{0, 0}};
    std::vector<uint16_t> column(static_cast<size_t>(nSuffix));
    int32_t s[MOB_MAX_REELS] = {};
    for (int pk = 0; pk < nPrefix; ++pk) {
        for (int j = 0; j < m_nPrefixReels; ++j)
            s[j] = (pk >> (kSymbolBits * (m_nPrefixReels - 1 - j))) & kSymbolMask;
        // A skipped prefix keeps table 0. This saves evaluating up to 256 endings for each prefix
        // that has already lost; with no suffix reels there is just one evaluation, so the test
        // would save nothing.
        if (m_nSuffixReels > 0 && !AnyRecordSurvives(*pPaytable, s, m_nPrefixReels)) continue;
        bool same = true;
        for (int sk = 0; sk < nSuffix; ++sk) {
            for (int j = 0; j < m_nSuffixReels; ++j)
                s[m_nPrefixReels + j] = (sk >> (kSymbolBits * (m_nSuffixReels - 1 - j))) & kSymbolMask;
            sMobLineResult r;
            MobEvaluateLine(*pPaytable, s, nNumReels, 0, &r);
            column[static_cast<size_t>(sk)] = idOf(r);
            if (column[static_cast<size_t>(sk)] != column[0]) same = false;
        }
        // Tested before the column is stored, so an id that wrapped around in 16 bits is never
        // looked up. m_bFast is still false here, which keeps the half-built tables out of use.
        if (m_sOutcome.size() > kMaxTables)
            return true;  // too many outcomes for the tables: rule-by-rule evaluation
        if (same) {
            auto it = constantTable.find(column[0]);
            if (it != constantTable.end()) {
                m_nPrefix[static_cast<size_t>(pk)] = it->second;
                continue;
            }
        }
        // Tables lie end to end, so the size divided by the table length is the next free index.
        // With five reels the first table added gets index 1 and fills entries 256 to 511.
        const size_t index = m_nSuffix.size() / static_cast<size_t>(nSuffix);
        if (index > kMaxTables) return true;
        m_nSuffix.insert(m_nSuffix.end(), column.begin(), column.end());
        m_nPrefix[static_cast<size_t>(pk)] = static_cast<uint16_t>(index);
        if (same) constantTable.emplace(column[0], static_cast<uint16_t>(index));
    }
    // With 256 outcomes and 256 tables at most, the largest id and the largest index are both 255,
    // which fits a byte.
    if (m_sOutcome.size() <= 256 && m_nSuffix.size() / static_cast<size_t>(nSuffix) <= 256) {
        m_nPrefix8.assign(m_nPrefix.begin(), m_nPrefix.end());
        m_nSuffix8.assign(m_nSuffix.begin(), m_nSuffix.end());
    }
    if (m_nPrefixReels == 3) {
        // Lines grouped by their rows on reels 1 to 3, ascending within a group.
        const int nCombos = nNumRows * nNumRows * nNumRows;
        int fill[MOB_MAX_ROWS * MOB_MAX_ROWS * MOB_MAX_ROWS + 1] = {};
        for (int l = 0; l < nNumPaylines; ++l) ++fill[m_nLineHead[l] + 1];
        for (int c = 0; c < nCombos; ++c) fill[c + 1] += fill[c];
        for (int c = 0; c <= nCombos; ++c) m_nComboStart[c] = static_cast<uint16_t>(fill[c]);
        for (int l = 0; l < nNumPaylines; ++l) m_nComboLine[fill[m_nLineHead[l]]++] = static_cast<uint8_t>(l);
    }
    // Set last, when every table is complete.
    m_bFast = true;
    return true;
}

// Needs m_bFast and symbols from 0 to 15, which the callers check. Symbols 1 2 3 4 5 select prefix
// 0x123, then entry 0x45 of the suffix table that prefix names.
uint16_t CMobWinEvaluator::LookupId(const int32_t* s) const {
    int pk = 0;
    for (int j = 0; j < m_nPrefixReels; ++j) pk = (pk << kSymbolBits) | s[j];
    int sk = 0;
    for (int j = 0; j < m_nSuffixReels; ++j) sk = (sk << kSymbolBits) | s[m_nPrefixReels + j];
    const size_t table = m_nPrefix[static_cast<size_t>(pk)];
    return m_nSuffix[(table << (kSymbolBits * m_nSuffixReels)) + static_cast<size_t>(sk)];
}

int CMobWinEvaluator::LookupLine(const int32_t* pSymbols, sMobLineResult* pOut) const {
    if (!m_pPaytable) return -1;
    bool inRange = m_bFast;
    // The mask also catches negative symbols, since their sign bit lies outside the low four bits.
    // Such a line is evaluated by the rules instead of indexing past a table.
    for (int j = 0; inRange && j < m_nNumReels; ++j)
        if (pSymbols[j] & ~kSymbolMask) inRange = false;
    if (!inRange) return MobEvaluateLine(*m_pPaytable, pSymbols, m_nNumReels, 0, pOut);
    const sOutcome& o = m_sOutcome[LookupId(pSymbols)];
    if (pOut)
        *pOut = sMobLineResult{o.nRecord,        o.nCount,       o.nSymbol,
                               o.bWildUsed != 0, o.bAnyBar != 0, o.bBonusRun != 0};
    return o.nRecord;
}

// Although const, it writes to the paytable's hit counters when p.bCounting is set, and to
// p.pRecordHits when given. Before a successful Init it returns an empty result, with the scatter
// record cleared but pLineWins untouched.
sMobSpinResult CMobWinEvaluator::Evaluate(const MobSymbolGrid& grid, const sMobEvalParams& p,
                                          sMobLineWinInfo* pLineWins, sMobScatterWinInfo* pScatter) const {
    sMobSpinResult res{};
    res.nBonusLine = -1;
    res.nBonusRecord = -1;
    res.nScatterRecord = -1;
    if (pScatter) std::memset(pScatter, 0, sizeof(*pScatter));
    if (!m_pPaytable) return res;
    sMobPaytableData& pt = *m_pPaytable;
    const int R = m_nNumReels;
    const int rows = m_nNumRows;
    int nLines = p.nNumLines;
    if (nLines < 0) nLines = 0;
    if (nLines > m_nNumPaylines) nLines = m_nNumPaylines;
    const bool fs = p.bFreeSpin;
    const int32_t* cells = &grid[0][0];

    bool fast = m_bFast && p.nWildReelMask == 0;
    if (fast) {
        // ORing all visible symbols checks them in one comparison: a single negative symbol, or
        // one above 15, sends the whole spin to the rules.
        int32_t any = 0;
        for (int r = 0; r < R; ++r)
            for (int k = 0; k < rows; ++k) any |= grid[r][k];
        fast = (any & ~kSymbolMask) == 0;
    }

    struct Win {
        int16_t nRecord;
        int16_t nCount;
        int32_t nSymbol;
        uint8_t nLine;
        uint8_t bWildUsed;
        uint8_t bAnyBar;
        uint8_t bBonusRun;
    };
    // Each line adds one win at most and Init allows no more than 256 paylines, so the array
    // cannot overflow. That limit also lets a line index fit in a byte.
    Win wins[MOB_MAX_LINE_WINS];
    int nWins = 0;

    if (fast && m_nPrefixReels == 3 && m_nSuffixReels == 2) {
        // Most lines are decided by their first three reels: look up every row
        // combination of reels 1 to 3 once, then only the lines through a
        // combination that some record can start with look at reels 4 and 5.
        auto walk = [&](const auto* prefix, const auto* suffix) {
            const int32_t* g0 = grid[0];
            const int32_t* g1 = grid[1];
            const int32_t* g2 = grid[2];
            uint16_t head[MOB_MAX_ROWS * MOB_MAX_ROWS * MOB_MAX_ROWS];
            int n = 0;
            for (int a = 0; a < rows; ++a)
                for (int b = 0; b < rows; ++b) {
                    // Symbols 1 and 2 make 0x120, and the third reel fills the last digit. The
                    // nesting of the loops gives n the same numbering as m_nLineHead.
                    const int pair = ((g0[a] << 4) | g1[b]) << 4;
                    for (int c = 0; c < rows; ++c) head[n++] = prefix[pair | g2[c]];
                }
            // The row combinations are taken 64 at a time, one bit each, so losing ones are passed
            // over without a branch. Three rows make 27 combinations and one round; five rows make
            // 125, in rounds of 64 and 61.
            for (int base = 0; base < n; base += 64) {
                const int end = n - base < 64 ? n - base : 64;
                uint64_t live = 0;
                for (int k = 0; k < end; ++k) live |= static_cast<uint64_t>(head[base + k] != 0) << k;
                while (live) {
                    const int combo = base + std::countr_zero(live);
                    // Clears the lowest set bit, the one just handled.
                    live &= live - 1;
                    const size_t table = head[combo];
                    for (int i = m_nComboStart[combo]; i < m_nComboStart[combo + 1]; ++i) {
                        const int l = m_nComboLine[i];
                        // Lines ascend within a group, so the first unplayed line ends it.
                        if (l >= nLines) break;
                        const uint8_t* cl = m_nLineCell[l];
                        const unsigned v =
                            suffix[(table << 8) | static_cast<size_t>((cells[cl[3]] << 4) | cells[cl[4]])];
                        // The first three reels could still win, but the last two did not complete
                        // a record.
                        if (v == 0) continue;
                        const sOutcome& o = m_sOutcome[v];
                        wins[nWins++] = Win{o.nRecord,   o.nCount,  o.nSymbol,  static_cast<uint8_t>(l),
                                            o.bWildUsed, o.bAnyBar, o.bBonusRun};
                    }
                }
            }
        };
        // Narrow tables when the machine's outcomes fit in a byte: half the cache.
        if (!m_nSuffix8.empty())
            walk(m_nPrefix8.data(), m_nSuffix8.data());
        else
            walk(m_nPrefix.data(), m_nSuffix.data());
        // Back to line order (the bonus rule keeps the first line on a tie).
        for (int i = 1; i < nWins; ++i) {
            // The walk goes by row combination, so its wins arrive out of line order. An insertion
            // sort is enough for a short list, and line indexes are unique.
            const Win w = wins[i];
            int j = i - 1;
            while (j >= 0 && wins[j].nLine > w.nLine) {
                wins[j + 1] = wins[j];
                --j;
            }
            wins[j + 1] = w;
        }
    } else {
        int32_t s[MOB_MAX_REELS] = {};
        // Goes by line number, so these wins need no sorting.
        for (int l = 0; l < nLines; ++l) {
            const uint8_t* c = m_nLineCell[l];
            for (int j = 0; j < R; ++j) s[j] = cells[c[j]];
            sMobLineResult r;
            if (fast) {
                const sOutcome& o = m_sOutcome[LookupId(s)];
                r = sMobLineResult{o.nRecord,        o.nCount,       o.nSymbol,
                                   o.bWildUsed != 0, o.bAnyBar != 0, o.bBonusRun != 0};
            } else {
                MobEvaluateLine(pt, s, R, p.nWildReelMask, &r);
            }
            if (r.nRecord < 0) continue;
            wins[nWins++] = Win{static_cast<int16_t>(r.nRecord),
                                static_cast<int16_t>(r.nCount),
                                r.nSymbol,
                                static_cast<uint8_t>(l),
                                static_cast<uint8_t>(r.bWildUsed),
                                static_cast<uint8_t>(r.bAnyBar),
                                static_cast<uint8_t>(r.bBonusRun)};
        }
    }

    // Hit counters count every line win, before the bonus rule below.
    if (p.bCounting || p.pRecordHits) {
        for (int w = 0; w < nWins; ++w) {
            sMobPayRecord& rec = pt.sRecord[wins[w].nRecord];
            if (p.bCounting) ++(fs ? rec.nFreeSpinHits : rec.nHits);
            if (p.pRecordHits) ++p.pRecordHits[wins[w].nRecord];
        }
    }

    // Keep the best bonus: among the lines showing the first bonus run's
    // symbol, the longest (the first one on a tie) stays, the others are cleared.
    int keep = -1;
    int32_t bonusSymbol = 0;
    for (int w = 0; w < nWins; ++w) {
        if (wins[w].bBonusRun) {
            bonusSymbol = wins[w].nSymbol;
            keep = w;
            break;
        }
    }
    if (keep >= 0) {
        keep = -1;
        for (int w = 0; w < nWins; ++w)
            if (wins[w].nSymbol == bonusSymbol && (keep < 0 || wins[w].nCount > wins[keep].nCount)) keep = w;
    }

    if (pLineWins) std::memset(pLineWins, 0, sizeof(sMobLineWinInfo) * static_cast<size_t>(nLines));
    for (int w = 0; w < nWins; ++w) {
        const Win& win = wins[w];
        if (keep >= 0 && w != keep && win.nSymbol == bonusSymbol) {
            // A cleared line pays nothing and keeps just its wild flag; the rest of its record
            // stays zero.
            if (pLineWins) pLineWins[win.nLine].bWildUsed = win.bWildUsed;
            continue;
        }
        const sMobPayRecord& rec = pt.sRecord[win.nRecord];
        const uint64_t credits = PayOf(fs ? rec.nFreeSpinPay : rec.nPay) * p.nCreditsPerLine;
        int32_t code = 0;
        if (win.bBonusRun) {
            code = rec.nCode;
            // Runs of another bonus symbol can survive the rule and still pay, but the totals
            // describe the one on the lowest line.
            if (res.nBonusRecord < 0) {
                res.nBonusCount = win.nCount;
                res.nBonusCode = code;
                res.nBonusLine = win.nLine;
                res.nBonusRecord = win.nRecord;
            }
        }
        res.nLineCredits += credits;
        ++res.nWinLines;
        if (pLineWins) {
            sMobLineWinInfo& out = pLineWins[win.nLine];
            out.nCount = win.nCount;
            out.nCredits = credits;
            out.nBonus = code;
            out.nSymbol = win.nSymbol;
            out.nLine = win.nLine;
            out.bWildUsed = win.bWildUsed;
            out.bAnyBar = win.bAnyBar;
        }
    }

    // Scatter records, in table order.
    bool bonusWon = res.nBonusRecord >= 0;
    for (int si = 0; si < m_nNumScatterRecords; ++si) {
        const int i = m_nScatterRecord[si];
        sMobPayRecord& rec = pt.sRecord[i];
        if (rec.nType != PAY_TYPE_SCATTER) continue;
        const int32_t sym = rec.nSymbol;
        // After one record of the free-spin symbol has won, its later records are skipped; the
        // next line does the same for the bonus symbol, counting a bonus run on a line as a win.
        if (sym == pt.nScatterSymbol && res.bFreeSpinScatter) continue;
        if (sym == pt.nBonusSymbol && bonusWon) continue;
        int count = 0;
        // The grid is rewritten for each record examined, won or not, so it ends up showing the
        // last one examined.
        if (pScatter) {
            for (int r = 0; r < R; ++r) {
                for (int k = 0; k < rows; ++k) {
                    const int here = grid[r][k] == sym;
                    count += here;
                    pScatter->nGrid[r][k] = here ? sym : 0;
                }
            }
        } else {
            for (int r = 0; r < R; ++r)
                for (int k = 0; k < rows; ++k) count += grid[r][k] == sym;
        }
        // The count must be equal, not just reached: four scatters do not win a record for three.
        if (count != rec.nCount) continue;
        // During free spins a matching record with code 0 awards nothing and also wipes the
        // scatter result gathered so far. Since bFreeSpinScatter is reset, later records of the
        // scatter symbol are examined again.
        if (fs && rec.nFreeSpinCode == 0) {
            if (pScatter) std::memset(pScatter, 0, sizeof(*pScatter));
            res.nScatterCredits = 0;
            res.nScatterRecord = -1;
            res.nScatterCount = 0;
            res.nScatterCode = 0;
            res.bFreeSpinScatter = false;
            res.bBonusScatter = false;
            continue;
        }
        // Scatters pay on the whole bet: 20 lines, a pay of 5 and 2 credits a line give 200.
        const uint64_t credits =
            static_cast<uint64_t>(nLines) * PayOf(fs ? rec.nFreeSpinPay : rec.nPay) * p.nCreditsPerLine;
        const int32_t code = fs ? rec.nFreeSpinCode : rec.nCode;
        // Assigned, not added: if records of two symbols win, the later one in the table is
        // reported.
        res.nScatterCredits = credits;
        res.nScatterRecord = i;
        res.nScatterCount = count;
        res.nScatterCode = code;
        if (pScatter) {
            pScatter->nCount = count;
            pScatter->nCredits = credits;
            pScatter->nBonus = code;
            pScatter->nSymbol = sym;
        }
        if (sym == pt.nBonusSymbol) {
            bonusWon = true;
            res.bBonusScatter = true;
        }
        if (sym == pt.nScatterSymbol) res.bFreeSpinScatter = true;
        if (p.bCounting) ++(fs ? rec.nFreeSpinHits : rec.nHits);
        if (p.pRecordHits) ++p.pRecordHits[i];
    }

    // A bonus scatter that pays no credits does not set bWon by itself; callers read bBonusScatter
    // for that.
    res.bWon = res.TotalCredits() > 0 || res.nBonusRecord >= 0 || res.bFreeSpinScatter;
    return res;
}
