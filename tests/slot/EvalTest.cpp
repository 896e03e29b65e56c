/*
 * Checks how slot wins are found, by holding three routes against each other: the plain rules for
 * one line, the lookup tables for one line, and the evaluation of a whole grid. Hand-written lines
 * fix the rules first, then every symbol combination and thousands of random spins check that the
 * routes agree. Grids are indexed by reel and then by row, and most tests start from a filling
 * that wins nothing and place only the symbols they need. The fixture works on its own copy of the
 * paytable, so a test can change pays and read hit counters without touching the shared one. In
 * that table symbol 1 is the wild, 10 the bonus and 11 the scatter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"

namespace {

using Line = std::array<int32_t, 5>;

// A grid whose lines win nothing: the first two reels never share a symbol.
void FillNoWin(MobSymbolGrid& g) {
    // Clears the whole grid, including cells beyond the five reels and three rows filled below.
    // The filler uses only symbols 2 to 9, so it brings in no wild, bonus or scatter, and reel 1
    // (2, 3, 4) has nothing in common with reel 2 (5, 6, 7).
    std::memset(g, 0, sizeof(g));
    const int filler[5][3] = {{2, 3, 4}, {5, 6, 7}, {8, 9, 2}, {3, 4, 5}, {6, 7, 8}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) g[r][k] = filler[r][k];
}

// Puts a line's symbols on row 1 (payline 1, the middle row).
void PutMiddle(MobSymbolGrid& g, const Line& s) {
    // Leaves the other two rows alone, so only payline 1 is under the test's control; tests that
    // use this play a single line.
    for (int r = 0; r < 5; ++r) g[r][1] = s[r];
}

class SlotEval : public ::testing::Test {
protected:
    void SetUp() override {
        m_sTable = g_sLS_Paytable;  // a private copy: counters and edits stay here
        // The evaluator works with this table rather than a snapshot of its pays: tests that
        // change a record after Init expect the next Run to use the new value.
        ASSERT_TRUE(m_ev.Init(&m_sTable, 5, 3, g_nLineSymbolIntersection, 50));
        ASSERT_TRUE(m_ev.HasFastPath());
    }

    // Plays one grid and leaves the details in m_sLines and m_sScatter, where the next call
    // overwrites them. With the default of 3 credits per line, a pay of 200 gives 600.
    sMobSpinResult Run(const MobSymbolGrid& g, int lines, bool freeSpin = false, uint32_t wildMask = 0,
                       bool counting = false, uint64_t cpl = 3) {
        sMobEvalParams p;
        p.nNumLines = lines;
        p.nCreditsPerLine = cpl;
        p.bFreeSpin = freeSpin;
        p.bCounting = counting;
        p.nWildReelMask = wildMask;
        p.pRecordHits = m_nHits;
        // Fills the line results with junk first. An entry that Evaluate failed to write would
        // then show as nonsense instead of passing as a zero or as the previous result.
        std::memset(m_sLines, 0xAB, sizeof(m_sLines));
        return m_ev.Evaluate(g, p, m_sLines, &m_sScatter);
    }

    sMobPaytableData m_sTable{};
    CMobWinEvaluator m_ev;
    sMobLineWinInfo m_sLines[MOB_MAX_LINE_WINS];
    sMobScatterWinInfo m_sScatter{};
    // Not cleared between calls of Run, so it adds up over all counted spins of one test.
    uint64_t m_nHits[MOB_MAX_PAY_RECORDS] = {};
};

struct LineCase {
    Line s;
    // Index into the paytable's records.
    int record;  // -1: no win
    int count;
    // Compared only when a record matched.
    int symbol;
    bool wild;
    int pay;  // x credits per line
    // Bonus code, nonzero only for a run of the bonus symbol: -3, -2 and -1 for three, four and
    // five of them. Such a run pays no credits itself.
    int code;
};

// Each line is read from reel 1. In {2, 1, 2, 2, 9} the wild continues the run of 2 and the 9 ends
// it, so record 6 matches with a count of four and pays 200 per line. Where two readings are
// possible the better one must win, as with three wilds against four of symbol 5.
const LineCase kLineCases[] = {
    {{1, 1, 1, 1, 1}, 0, 5, 1, false, 10000, 0},   // five wilds: one wild symbol, so no wild "stood in"
    {{1, 1, 2, 2, 2}, 2, 5, 2, true, 1000, 0},     // five of 2 comes before three wilds
    {{2, 1, 2, 2, 9}, 6, 4, 2, true, 200, 0},      // four LEPRECHAUN
    {{10, 1, 10, 2, 3}, -1, 0, 0, false, 0, 0},    // wilds do not stand in for the bonus symbol
    {{1, 10, 10, 10, 10}, -1, 0, 0, false, 0, 0},  // a bonus run starts on reel 1
    {{10, 10, 10, 1, 2}, 29, 3, 10, false, 0, -3},
    {{10, 10, 10, 10, 3}, 28, 4, 10, false, 0, -2},
    {{10, 10, 10, 10, 10}, 27, 5, 10, false, 0, -1},
    {{1, 1, 1, 1, 9}, 1, 4, 1, false, 2000, 0},  // "any" is not counted
    {{1, 1, 1, 5, 9}, 7, 3, 1, false, 200, 0},   // three wilds beat four of 5 (75)
    {{9, 9, 1, 11, 9}, 26, 3, 9, true, 5, 0},    // wilds do not stand in for the scatter
    {{1, 11, 11, 2, 2}, -1, 0, 0, false, 0, 0},
    {{11, 11, 2, 2, 2}, -1, 0, 0, false, 0, 0},  // scatters pay as scatters only
    {{3, 3, 3, 3, 1}, 3, 5, 3, true, 500, 0},
    {{1, 4, 4, 4, 1}, 4, 5, 4, true, 250, 0},
    {{5, 5, 5, 5, 2}, 14, 4, 5, false, 75, 0},
    {{6, 6, 6, 9, 9}, 23, 3, 6, false, 15, 0},
    {{8, 8, 1, 8, 1}, 12, 5, 8, true, 100, 0},
    {{7, 1, 7, 3, 7}, 24, 3, 7, true, 10, 0},
    {{2, 2, 3, 2, 2}, -1, 0, 0, false, 0, 0},
};

}  // namespace

// Sends each line through all three routes and expects the same answer, then checks the fields
// that only the grid evaluation fills.
TEST_F(SlotEval, LineRulesThroughEveryEntryPoint) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(::testing::Message() << c.s[0] << c.s[1] << c.s[2] << c.s[3] << c.s[4]);
        sMobLineResult plain, table;
        EXPECT_EQ(MobEvaluateLine(m_sTable, c.s.data(), 5, 0, &plain), c.record);
        EXPECT_EQ(m_ev.LookupLine(c.s.data(), &table), c.record);
        for (const sMobLineResult& r : {plain, table}) {
            EXPECT_EQ(r.nRecord, c.record);
            EXPECT_EQ(r.nCount, c.count);
            // Without a record only the record and the count are compared here.
            if (c.record >= 0) {
                EXPECT_EQ(r.nSymbol, c.symbol);
                EXPECT_EQ(r.bWildUsed, c.wild);
                EXPECT_EQ(r.bBonusRun, c.code != 0);
            }
        }
        MobSymbolGrid g;
        FillNoWin(g);
        PutMiddle(g, c.s);
        const sMobSpinResult res = Run(g, 1);
        const sMobLineWinInfo& w = m_sLines[0];
        // These fields must be right for losing lines too: they have to read as zeros, not as the
        // junk that Run put there.
        EXPECT_EQ(w.nCount, c.count);
        EXPECT_EQ(w.nCredits, static_cast<uint64_t>(c.pay) * 3);
        EXPECT_EQ(w.nBonus, c.code);
        EXPECT_EQ(w.nSymbol, c.record >= 0 ? c.symbol : 0);
        EXPECT_EQ(w.nLine, 0);
        EXPECT_EQ(w.bWildUsed, c.wild ? 1 : 0);
        EXPECT_EQ(w.bAnyBar, 0);
        EXPECT_EQ(res.nLineCredits, static_cast<uint64_t>(c.pay) * 3);
        EXPECT_EQ(res.nBonusCount, c.code != 0 ? c.count : 0);
        EXPECT_EQ(res.nBonusCode, c.code);
        // Line numbers start at 0, so "no bonus line" needs -1.
        EXPECT_EQ(res.nBonusLine, c.code != 0 ? 0 : -1);
        // A bonus run counts as a win although its credits are 0.
        EXPECT_EQ(res.bWon, c.record >= 0);
    }
}

TEST_F(SlotEval, LookupTablesAgreeWithThePlainRulesOnEveryLine) {
    // Every combination of symbols 0 to 15 on five reels.
    int32_t s[5];
    long mismatches = 0;
    // Five symbols of four bits each make 1 << 20 = 1048576 keys, with reel 1 in the highest bits:
    // 0x12222 is the line {1, 2, 2, 2, 2}. The range also takes in the numbers 12 to 15, which no
    // hand-written line uses. Differences are counted rather than reported one by one, so a broken
    // table gives one failure and not a flood.
    for (int key = 0; key < (1 << 20); ++key) {
        for (int j = 0; j < 5; ++j) s[j] = (key >> (4 * (4 - j))) & 15;
        sMobLineResult a, b;
        const int ra = MobEvaluateLine(m_sTable, s, 5, 0, &a);
        const int rb = m_ev.LookupLine(s, &b);
        if (ra != rb || a.nCount != b.nCount || a.nSymbol != b.nSymbol || a.bWildUsed != b.bWildUsed ||
            a.bAnyBar != b.bAnyBar || a.bBonusRun != b.bBonusRun)
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(SlotEval, WildReels) {
    struct Case {
        Line s;
        uint32_t mask;
        int record, count, symbol;
        bool wild;
    };
    // Bit r of the mask turns reel r, counted from 0, wild. With bit 1 set, {2, 5, 2, 2, 9} reads
    // as 2, wild, 2, 2 and becomes four of symbol 2, record 6. Without its mask the same line
    // would win nothing.
    const Case cases[] = {
        {{2, 5, 2, 2, 9}, 1u << 1, 6, 4, 2, true},
        {{5, 6, 7, 8, 9}, 0x1F, 0, 5, 9, false},        // all wild: the symbol at the last counted position
        {{10, 10, 4, 9, 9}, 1u << 2, -1, 0, 0, false},  // wild reels do not help a bonus run
        {{3, 4, 5, 6, 7}, 0, -1, 0, 0, false},
    };
    const bool flags[7] = {false, true, false, false, true, false, false};
    EXPECT_EQ(MobWildReelMask(flags), (1u << 1) | (1u << 4));
    // With a count of 3 only the first three flags are read, so the one at index 4 drops out.
    EXPECT_EQ(MobWildReelMask(flags, 3), 1u << 1);
    for (const Case& c : cases) {
        sMobLineResult r;
        EXPECT_EQ(MobEvaluateLine(m_sTable, c.s.data(), 5, c.mask, &r), c.record);
        MobSymbolGrid g;
        FillNoWin(g);
        PutMiddle(g, c.s);
        Run(g, 1, false, c.mask);
        EXPECT_EQ(m_sLines[0].nCount, c.count);
        if (c.record >= 0) {
            EXPECT_EQ(m_sLines[0].nSymbol, c.symbol);
            EXPECT_EQ(m_sLines[0].bWildUsed, c.wild ? 1 : 0);
            // Takes the pay from the record already checked above, so the cases need no pay
            // column.
            EXPECT_EQ(m_sLines[0].nCredits, static_cast<uint64_t>(m_sTable.sRecord[c.record].nPay) * 3);
        }
    }
}

// Covers rules that the fixture's paytable does not show in the line cases, using a table with two
// wilds (1 and 2) and two bars (4 and 5).
TEST(SlotEvalRules, NeedsWildAnyWildAndAnyBar) {
    // A small table: three of 3 needing a wild, five of any bar, three of any wild.
    sMobPaytableData pt{};
    pt.nNumSymbols = 6;
    pt.nWildSymbol[0] = 1;
    pt.nWildSymbol[1] = 2;
    pt.nAnyBarSymbol[0] = 4;
    pt.nAnyBarSymbol[1] = 5;
    pt.nNumRecords = 3;
    // The leading 1 marks the record as needing a wild: plain 3, 3, 3 must not match it. PAY_ANY
    // on the last two reels leaves them out of the count, so a match counts three.
    pt.sRecord[0] = {1, 50, 50, 0, 0, 5, 0, {3, 3, 3, PAY_ANY, PAY_ANY, 0, 0}, 0, 0};
    pt.sRecord[1] = {
        0, 40, 40, 0, 0, 5, 0, {PAY_ANY_BAR, PAY_ANY_BAR, PAY_ANY_BAR, PAY_ANY_BAR, PAY_ANY_BAR, 0, 0}, 0, 0};
    pt.sRecord[2] = {
        0, 30, 30, 0, 0, 5, 0, {PAY_ANY_WILD, PAY_ANY_WILD, PAY_ANY_WILD, PAY_ANY, PAY_ANY, 0, 0}, 0, 0};
    struct Case {
        Line s;
        int record, count, symbol;
        bool wild, anyBar;
    };
    // The reported symbol is the first one on the line that is not a wild: {1, 5, 2, 4, 4} reports
    // 5. A line whose counted symbols are all wild reports the one on reel 1, and its wilds do not
    // count as used. That is why {1, 2, 1, 6, 6} gives symbol 1 and no wild flag.
    const Case cases[] = {
        {{3, 3, 3, 6, 6}, -1, 0, 0, false, false},  // needs a wild
        {{1, 3, 3, 6, 6}, 0, 3, 3, true, false},
        {{1, 2, 1, 6, 6}, 2, 3, 1, false, false},  // all wild: the needs-wild record is refused
        {{4, 5, 4, 5, 5}, 1, 5, 4, false, true},
        {{1, 5, 2, 4, 4}, 1, 5, 5, true, true},    // wilds stand in for any bar
        {{2, 1, 2, 6, 6}, 2, 3, 2, false, false},  // different wilds on one line count as all wild
    };
    CMobWinEvaluator ev;
    ASSERT_TRUE(ev.Init(&pt, 5, 3, g_nLineSymbolIntersection, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s[0] << c.s[1] << c.s[2] << c.s[3] << c.s[4]);
        // Both routes must give the same result for this table too, so the lookup tables are
        // checked on rules beyond the fixture's paytable.
        for (bool table : {false, true}) {
            sMobLineResult r;
            const int rec = table ? ev.LookupLine(c.s.data(), &r) : MobEvaluateLine(pt, c.s.data(), 5, 0, &r);
            EXPECT_EQ(rec, c.record);
            EXPECT_EQ(r.nCount, c.count);
            if (c.record >= 0) {
                EXPECT_EQ(r.nSymbol, c.symbol);
                EXPECT_EQ(r.bWildUsed, c.wild);
                EXPECT_EQ(r.bAnyBar, c.anyBar);
            }
        }
    }
}

TEST_F(SlotEval, KeepsOnlyTheBestBonusLine) {
    // Lines 1 (middle row) and 2 (top row) both show bonus symbols on reels 1 to 3.
    MobSymbolGrid g;
    FillNoWin(g);
    for (int r = 0; r < 3; ++r) g[r][0] = g[r][1] = 10;
    // Counting is on here, so that the hit counters below can be checked.
    sMobSpinResult res = Run(g, 2, false, 0, true);
    EXPECT_EQ(res.nBonusLine, 0);  // a tie keeps the first
    EXPECT_EQ(res.nBonusCount, 3);
    EXPECT_EQ(res.nBonusCode, -3);
    EXPECT_EQ(m_sLines[0].nCount, 3);
    EXPECT_EQ(m_sLines[0].nBonus, -3);
    // The losing bonus line is wiped back to zeros, line number included, and does not count among
    // the winning lines.
    EXPECT_EQ(m_sLines[1].nCount, 0);
    EXPECT_EQ(m_sLines[1].nBonus, 0);
    EXPECT_EQ(m_sLines[1].nSymbol, 0);
    EXPECT_EQ(m_sLines[1].nLine, 0);
    EXPECT_EQ(res.nWinLines, 1);
    EXPECT_TRUE(res.bWon);
    // Both lines matched a record: the hit counter counts each match.
    EXPECT_EQ(m_sTable.sRecord[29].nHits, 2);
    EXPECT_EQ(m_nHits[29], 2u);

    // A run of four on the later line beats the earlier run of three.
    g[3][0] = 10;
    res = Run(g, 2);
    EXPECT_EQ(res.nBonusLine, 1);
    EXPECT_EQ(res.nBonusCount, 4);
    EXPECT_EQ(res.nBonusCode, -2);
    EXPECT_EQ(m_sLines[0].nCount, 0);
    EXPECT_EQ(m_sLines[1].nCount, 4);
    EXPECT_EQ(m_sLines[1].nLine, 1);
    EXPECT_EQ(m_sLines[1].nBonus, -2);

    // With every line played exactly one bonus line survives, and it is a run of four.
    res = Run(g, 50);
    // Many of the fifty lines can cross between the two bonus rows, so several runs compete here;
    // the loop looks for any that were not cleared.
    int bonusLines = 0;
    for (int l = 0; l < 50; ++l)
        if (m_sLines[l].nBonus != 0) {
            ++bonusLines;
            EXPECT_EQ(m_sLines[l].nCount, 4);
            EXPECT_EQ(l, res.nBonusLine);
        }
    EXPECT_EQ(bonusLines, 1);
}

TEST_F(SlotEval, ScatterCounts) {
    struct Case {
        int scatters;
        bool freeSpin;
        uint64_t credits;  // at 20 lines, 3 credits per line
        int code;
    };
    // Exactly three scatters pay: 2 x 20 lines x 3 credits = 120. Two are too few, and four match
    // no record either. The code tells a win in the base game (-10) from one during free spins
    // (-7).
    const Case cases[] = {
        {2, false, 0, 0}, {3, false, 2 * 20 * 3, -10}, {3, true, 2 * 20 * 3, -7}, {4, false, 0, 0},
        {4, true, 0, 0},
    };
    // Reel and row of each scatter; a case uses the first ones of the list. They lie on different
    // reels and rows because scatters need no payline.
    const int cells[4][2] = {{0, 0}, {2, 1}, {4, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scatters << (c.freeSpin ? " free spin" : ""));
        MobSymbolGrid g;
        FillNoWin(g);
        for (int i = 0; i < c.scatters; ++i) g[cells[i][0]][cells[i][1]] = 11;
        const sMobSpinResult res = Run(g, 20, c.freeSpin);
        EXPECT_EQ(res.nLineCredits, 0u);
        EXPECT_EQ(res.nScatterCredits, c.credits);
        EXPECT_EQ(res.nScatterCode, c.code);
        EXPECT_EQ(res.bFreeSpinScatter, c.credits > 0);
        EXPECT_EQ(res.bWon, c.credits > 0);
        EXPECT_EQ(m_sScatter.nCredits, c.credits);
        EXPECT_EQ(m_sScatter.nBonus, c.code);
        // The count is that of the winning record, so it is 0 for four scatters even though four
        // cells are marked.
        EXPECT_EQ(m_sScatter.nCount, c.credits > 0 ? 3 : 0);
        EXPECT_EQ(m_sScatter.nSymbol, c.credits > 0 ? 11 : 0);
        int marked = 0;
        for (int r = 0; r < MOB_MAX_REELS; ++r)
            for (int k = 0; k < MOB_MAX_ROWS; ++k)
                if (m_sScatter.nGrid[r][k] != 0) {
                    ++marked;
                    EXPECT_EQ(m_sScatter.nGrid[r][k], 11);
                    EXPECT_EQ(g[r][k], 11);
                }
        EXPECT_EQ(marked, c.scatters);  // the markers show what was counted, won or not
    }
}

TEST_F(SlotEval, ScatterWithoutFreeSpinCodeGivesNothingDuringFreeSpins) {
    // With no free-spin code, record 30 can match only in the base game.
    m_sTable.sRecord[30].nFreeSpinCode = 0;
    MobSymbolGrid g;
    FillNoWin(g);
    g[0][0] = g[2][1] = g[4][2] = 11;
    sMobSpinResult res = Run(g, 10, true, 0, true);
    EXPECT_EQ(res.nScatterCredits, 0u);
    EXPECT_EQ(res.nScatterRecord, -1);
    EXPECT_FALSE(res.bWon);
    sMobScatterWinInfo zero{};
    // Everything is zero here, markers included, unlike a wrong number of scatters, which leaves
    // its cells marked.
    EXPECT_EQ(std::memcmp(&m_sScatter, &zero, sizeof(zero)), 0);
    // Counting was on, so a refused record must not be counted as a hit.
    EXPECT_EQ(m_sTable.sRecord[30].nFreeSpinHits, 0);
    // The same grid still wins in the base game: 2 x 10 lines x 3 credits = 60.
    res = Run(g, 10, false);
    EXPECT_EQ(res.nScatterCredits, 2u * 10 * 3);
    EXPECT_EQ(res.nScatterCode, -10);
}

TEST_F(SlotEval, FreeSpinColumnsAndHitCounters) {
    m_sTable.sRecord[2].nFreeSpinPay = 1500;  // make the columns differ
    MobSymbolGrid g;
    FillNoWin(g);
    PutMiddle(g, {2, 2, 2, 2, 2});
    g[0][0] = g[2][0] = g[4][0] = 11;  // three scatters on the top row
    // Line and scatter wins add up: 1000 x 4 for the five of a kind on the middle row and 2 x 1
    // line x 4 for the scatters, 4008 in total. The scatters lie on the top row, so they do not
    // break payline 1.
    sMobSpinResult base = Run(g, 1, false, 0, true, 4);
    EXPECT_EQ(base.nLineCredits, 1000u * 4);
    EXPECT_EQ(base.nScatterCredits, 2u * 1 * 4);
    EXPECT_EQ(base.TotalCredits(), (1000u + 2u) * 4);
    sMobSpinResult fs = Run(g, 1, true, 0, true, 4);
    EXPECT_EQ(fs.nLineCredits, 1500u * 4);
    EXPECT_EQ(fs.nScatterCode, -7);
    // The table keeps base and free-spin hits apart, so each shows 1, while m_nHits takes both
    // spins together and shows 2.
    EXPECT_EQ(m_sTable.sRecord[2].nHits, 1);
    EXPECT_EQ(m_sTable.sRecord[2].nFreeSpinHits, 1);
    EXPECT_EQ(m_sTable.sRecord[30].nHits, 1);
    EXPECT_EQ(m_sTable.sRecord[30].nFreeSpinHits, 1);
    EXPECT_EQ(m_nHits[2], 2u);
    EXPECT_EQ(m_nHits[30], 2u);
    // Without counting the table's counters stay.
    Run(g, 1, false, 0, false, 4);
    EXPECT_EQ(m_sTable.sRecord[2].nHits, 1);
    // The shared table must still be untouched after all these counted spins.
    EXPECT_EQ(g_sLS_Paytable.sRecord[2].nHits, 0);
}

TEST(SlotEvalGrid, FillWrapsAroundTheStrip) {
    const SMobReelData& set = g_sLS_ReelSet92;
    const int32_t stops[5] = {22, 0, 44, 21, 43};
    MobSymbolGrid g{};
    MobFillSymbolGrid(set.nStrip, set.nReelLength, 5, 3, stops, g);
    // Written out as plain symbols rather than computed from the strips, so the check does not
    // repeat the index arithmetic it is meant to test.
    const int expected[5][3] = {{10, 9, 2}, {10, 6, 9}, {11, 8, 3}, {6, 9, 1}, {8, 5, 4}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(g[r][k], expected[r][k]) << r << "," << k;
}

TEST_F(SlotEval, SpinsAgreeWithLineByLineEvaluation) {
    // Random stops on every reel set: each played line's record against the
    // plain rules, apart from the bonus lines that the best one displaced.
    std::mt19937 rng(2024);
    for (SMobReelData* set : g_pLS_ReelSets) {
        for (int spin = 0; spin < 3000; ++spin) {
            int32_t stops[5];
            for (int r = 0; r < 5; ++r)
                stops[r] = static_cast<int32_t>(rng() % static_cast<uint32_t>(set->nReelLength[r]));
            MobSymbolGrid g{};
            MobFillSymbolGrid(set->nStrip, set->nReelLength, 5, 3, stops, g);
            const int lines = 1 + static_cast<int>(rng() % 50);
            // Odd spins are free spins, so both pay columns are covered on each reel set.
            const bool fs = (spin & 1) != 0;
            const sMobSpinResult res = Run(g, lines, fs);
            uint64_t lineSum = 0;
            int bestBonus = 0, bonusLine = -1;
            for (int l = 0; l < lines; ++l) {
                int32_t s[5];
                for (int r = 0; r < 5; ++r) s[r] = g[r][g_nLineSymbolIntersection[l][r]];
                sMobLineResult want;
                MobEvaluateLine(m_sTable, s, 5, 0, &want);
                const sMobLineWinInfo& got = m_sLines[l];
                if (want.bBonusRun) {
                    // Strictly greater, so the first of two equal runs stays the best, the same
                    // tie rule that the grid evaluation follows.
                    if (want.nCount > bestBonus) {
                        bestBonus = want.nCount;
                        bonusLine = l;
                    }
                    // The entry of a bonus line may have been cleared in favour of a better one,
                    // so it is not compared here; the surviving line is checked after the loop.
                    // Skipping it does not disturb the sum, since bonus runs pay no credits.
                    continue;
                }
                ASSERT_EQ(got.nCount, want.nCount) << "line " << l;
                if (want.nRecord >= 0) {
                    const sMobPayRecord& rec = m_sTable.sRecord[want.nRecord];
                    EXPECT_EQ(got.nCredits, static_cast<uint64_t>(fs ? rec.nFreeSpinPay : rec.nPay) * 3);
                    EXPECT_EQ(got.nSymbol, want.nSymbol);
                    EXPECT_EQ(got.bWildUsed, want.bWildUsed ? 1 : 0);
                    EXPECT_EQ(got.nLine, l);
                }
                // Losing lines are added too, which works only because their entries are written
                // as zeros.
                lineSum += got.nCredits;
            }
            EXPECT_EQ(res.nLineCredits, lineSum);
            EXPECT_EQ(res.nBonusLine, bonusLine);
            EXPECT_EQ(res.nBonusCount, bestBonus);
            int scatters = 0;
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k) scatters += g[r][k] == 11;
            // These strips never show more than three scatters at once, so the next check needs to
            // know only whether there are exactly three.
            EXPECT_LE(scatters, 3);
            EXPECT_EQ(res.nScatterCredits, scatters == 3 ? 2u * lines * 3 : 0u);
        }
    }
}

TEST_F(SlotEval, DeckEntriesDeliverTheirWins) {
    // The first-five-of-a-kind entries show five of a kind within the first five lines;
    // the free-spin entries win on reels 1 to 4 whatever the last reel shows.
    CLSMathModel model;
    for (int rtp : {92, 94}) {
        model.SetRTP(rtp);
        // The stops of a deck belong to the reel set of the chosen return rate, so the rate is set
        // first and the grid is filled from the active set.
        const SMobReelData& set = *model.GetActiveReelData();
        model.SelectDeck(DECK_FIRST_FIVE_OF_A_KIND);
        for (int i = 0; i < model.GetDeckSize(); ++i) {
            MobSymbolGrid g{};
            MobFillSymbolGrid(set.nStrip, set.nReelLength, 5, 3, model.GetDeck()[i].nReelStops, g);
            Run(g, 5);
            int fives = 0;
            // A run of five bonus symbols also has a count of 5 but pays no credits, so lines with
            // a bonus code are left out.
            for (int l = 0; l < 5; ++l) fives += m_sLines[l].nCount == 5 && m_sLines[l].nBonus == 0;
            EXPECT_GE(fives, 1) << rtp << " entry " << i;
        }
        model.SelectDeck(DECK_FREE_SPINS);
        for (int i = 0; i < model.GetDeckSize(); ++i) {
            // A copy, because the last stop is replaced by every position of reel 5 in turn while
            // the deck's own entry stays as it is.
            int32_t stops[5];
            std::memcpy(stops, model.GetDeck()[i].nReelStops, sizeof(stops));
            for (int last = 0; last < set.nReelLength[4]; ++last) {
                stops[4] = last;
                MobSymbolGrid g{};
                MobFillSymbolGrid(set.nStrip, set.nReelLength, 5, 3, stops, g);
                EXPECT_TRUE(Run(g, 5, true).bWon) << rtp << " entry " << i << " last stop " << last;
            }
        }
    }
    model.SetRTP(94);
    model.SelectDeck(DECK_EVERY_SPIN_A_WIN);
    const SMobReelData& set = *model.GetActiveReelData();
    for (int i = 0; i < model.GetDeckSize(); ++i) {
        MobSymbolGrid g{};
        MobFillSymbolGrid(set.nStrip, set.nReelLength, 5, 3, model.GetDeck()[i].nReelStops, g);
        // All fifty lines are played here, against five for the decks above, so a win on any
        // payline is enough.
        EXPECT_TRUE(Run(g, 50).bWon) << "every-spin-a-win entry " << i;
    }
}
