/*
 * Pins the slot machine's static tables to literal expected values: paytable, paylines with their
 * tag positions, reel strips, symbol and sound names, and special decks. The tests read the
 * globals directly and build no model, so a changed number in a table fails here even if the code
 * still runs. Several tests first check a general rule, such as uniqueness or range, and then
 * compare entry by entry with a hand-written copy, so an intended table change means editing that
 * copy as well. The tests need no order among themselves, but they expect the shared tables to be
 * in their initial state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "slot/LSMathModel.h"

namespace {

// Searches by RTP and not by index. A missing RTP gives an all-zero set instead of a null, so the
// result can always be read, but a caller must compare nRTP with its request to notice the miss.
const SMobReelData& Set(int rtp) {
    for (SMobReelData* s : g_pLS_ReelSets)
        if (s->nRTP == rtp) return *s;
    static SMobReelData none{};
    return none;
}

}  // namespace

TEST(SlotMachine, PaytableHeader) {
    const sMobPaytableData& pt = g_sLS_Paytable;
    EXPECT_EQ(pt.nNumSymbols, 15);
    EXPECT_EQ(pt.nBonusSymbol, 10);
    EXPECT_EQ(pt.nScatterSymbol, 11);
    const int features[4] = {12, 13, 14, 15};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pt.nFeatureSymbol[i], features[i]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pt.nAnyBarSymbol[i], 0);
        // Only the first wild slot is used; the other two stay 0, which is no strip symbol.
        EXPECT_EQ(pt.nWildSymbol[i], i == 0 ? 1 : 0);
    }
    EXPECT_EQ(pt.nNumWildExceptions, 2);
    EXPECT_EQ(pt.nWildException[0], 10);
    EXPECT_EQ(pt.nWildException[1], 11);
    // The count above is 2, so this third slot lies beyond the used entries and has to stay 0.
    EXPECT_EQ(pt.nWildException[2], 0);
    EXPECT_EQ(pt.nNumDisplaySymbols, 9);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(pt.nDisplaySymbol[i], i < 9 ? i + 1 : 0);
        EXPECT_EQ(pt.pSymbolName[i], nullptr);
    }
    // These are 27 line records, at indexes 0 to 26, followed by four feature records at 27 to 30.
    EXPECT_EQ(pt.nNumRecords, 31);
}

TEST(SlotMachine, PaytableRecordsAreConsistent) {
    const sMobPaytableData& pt = g_sLS_Paytable;
    std::set<std::vector<int>> patterns;
    for (int i = 0; i < 27; ++i) {
        const sMobPayRecord& r = pt.sRecord[i];
        EXPECT_EQ(r.nType, 0) << i;
        EXPECT_EQ(r.nPay, r.nFreeSpinPay) << i;
        EXPECT_EQ(r.nCode, 0);
        EXPECT_EQ(r.nCount, 5);
        EXPECT_EQ(r.nHits, 0);
        // Neighbours may be equal: three records in a row pay 200. A new record has to be inserted
        // at the place its pay gives it.
        if (i > 0) {
            EXPECT_LE(r.nPay, pt.sRecord[i - 1].nPay) << "line records by descending pay at " << i;
        }
        // One symbol of 1 to 9 on the first three reels, then the symbol or any.
        const int s = r.nReelSymbol[0];
        EXPECT_TRUE(s >= 1 && s <= 9) << i;
        // Once PAY_ANY appears, the rest of the pattern must be PAY_ANY too. So 2 2 2 any any
        // passes, while 2 2 any 2 any fails twice: the any stands on reel 3, and a symbol follows
        // it.
        bool anySeen = false;
        for (int j = 0; j < 5; ++j) {
            if (r.nReelSymbol[j] == PAY_ANY) {
                anySeen = true;
                EXPECT_GE(j, 3) << i;
            } else {
                EXPECT_FALSE(anySeen) << i;
                EXPECT_EQ(r.nReelSymbol[j], s) << i;
            }
        }
        EXPECT_EQ(r.nReelSymbol[5], 0);
        EXPECT_EQ(r.nReelSymbol[6], 0);
        // The checks above leave nine symbols times three run lengths, which is 27 possible
        // patterns. With no insert refused as a duplicate, a set of 27 therefore proves that no
        // combination is missing.
        EXPECT_TRUE(patterns.insert(std::vector<int>(r.nReelSymbol, r.nReelSymbol + 5)).second) << i;
    }
    // Every line-paying symbol pays three, four and five of a kind.
    EXPECT_EQ(patterns.size(), 27u);
    // Symbol, symbols required from reel 1 (the rest any) and pay of each line record.
    const int pays[27][3] = {
        {1, 5, 10000}, {1, 4, 2000}, {2, 5, 1000}, {3, 5, 500}, {4, 5, 250}, {5, 5, 200}, {2, 4, 200},
        {1, 3, 200},   {3, 4, 150},  {6, 5, 150},  {7, 5, 125}, {4, 4, 125}, {8, 5, 100}, {9, 5, 100},
        {5, 4, 75},    {6, 4, 75},   {7, 4, 50},   {2, 3, 50},  {8, 4, 25},  {3, 3, 25},  {9, 4, 20},
        {4, 3, 20},    {5, 3, 20},   {6, 3, 15},   {7, 3, 10},  {8, 3, 10},  {9, 3, 5},
    };
    for (int i = 0; i < 27; ++i) {
        const sMobPayRecord& r = pt.sRecord[i];
        EXPECT_EQ(r.nReelSymbol[0], pays[i][0]) << i;
        // For {2, 4, 200}, reels 1 to 4 must hold symbol 2, reel 5 must hold PAY_ANY, and the pay
        // is 200.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(r.nReelSymbol[j], j < pays[i][1] ? pays[i][0] : PAY_ANY) << i << " reel " << j + 1;
        EXPECT_EQ(r.nPay, pays[i][2]) << i;
    }
    struct Feature {
        int record, type, pay, code, fsCode, count, symbol;
    };
    // The three records for symbol 10 pay nothing themselves and differ by count and code: five,
    // four and three symbols carry -1, -2 and -3. The record for symbol 11 pays 2 and is the only
    // one with a separate free-spin code, -7 beside -10.
    const Feature features[] = {
        {27, 2, 0, -1, 0, 5, 10},
        {28, 2, 0, -2, 0, 4, 10},
        {29, 2, 0, -3, 0, 3, 10},
        {30, 3, 2, -10, -7, 3, 11},
    };
    for (const Feature& f : features) {
        const sMobPayRecord& r = pt.sRecord[f.record];
        EXPECT_EQ(r.nType, f.type);
        EXPECT_EQ(r.nPay, f.pay);
        EXPECT_EQ(r.nFreeSpinPay, f.pay);
        EXPECT_EQ(r.nCode, f.code);
        EXPECT_EQ(r.nFreeSpinCode, f.fsCode);
        EXPECT_EQ(r.nCount, f.count);
        EXPECT_EQ(r.nSymbol, f.symbol);
    }
    EXPECT_EQ(pt.sRecord[0].nPay, 10000);
    EXPECT_EQ(pt.sRecord[26].nPay, 5);
}

TEST(SlotMachine, Paylines) {
    std::set<std::vector<int>> rows;
    std::set<std::pair<int, int>> tags;
    for (int l = 0; l < LS_NUM_PAYLINES; ++l) {
        // Only the first five entries describe the line. The two behind them are spare reel slots
        // and must be 0, which on its own would also be a valid row number.
        std::vector<int> r(g_nLineSymbolIntersection[l], g_nLineSymbolIntersection[l] + 5);
        for (int v : r) EXPECT_TRUE(v >= 0 && v <= 2) << l;
        EXPECT_EQ(g_nLineSymbolIntersection[l][5], 0);
        EXPECT_EQ(g_nLineSymbolIntersection[l][6], 0);
        // The insert reports false for a row pattern already seen, so two lines running through
        // the same cells are caught here.
        EXPECT_TRUE(rows.insert(r).second) << "line " << l + 1 << " repeats";
        const int x = g_sLineTagPositions[l].x;
        EXPECT_TRUE(x == 2 || x == 26 || x == 964 || x == 990) << l;
        // Tags share four columns, so x and y are compared as a pair: two tags may have the same
        // height, but not in the same column.
        EXPECT_TRUE(tags.insert({x, g_sLineTagPositions[l].y}).second) << l;
    }
    // Every line as the player sees it (row per reel) with its tag position.
    struct Line {
        const char* rows;
        int x, y;
    };
    const Line lines[LS_NUM_PAYLINES] = {
        {"11111", 2, 319},   {"00000", 2, 202},   {"22222", 2, 436},   {"01210", 2, 241},
        {"21012", 2, 397},   {"00100", 2, 163},   {"22122", 2, 475},   {"10101", 2, 280},
        {"12121", 2, 358},   {"02020", 2, 85},    {"20202", 2, 553},   {"01110", 2, 124},
        {"21112", 2, 514},   {"01010", 990, 144}, {"21212", 990, 494}, {"11011", 990, 299},
        {"11211", 990, 338}, {"00200", 990, 105}, {"22022", 990, 533}, {"02220", 990, 183},
        {"20002", 990, 455}, {"12021", 990, 377}, {"10201", 990, 260}, {"10001", 990, 221},
        {"12221", 990, 416}, {"00122", 26, 144},  {"22100", 26, 494},  {"10121", 26, 299},
        {"12101", 26, 338},  {"01112", 26, 105},  {"21110", 26, 533},  {"10012", 26, 221},
        {"12210", 26, 260},  {"11012", 26, 377},  {"11210", 26, 416},  {"01012", 26, 183},
        {"21210", 26, 455},  {"21001", 964, 319}, {"01221", 964, 280}, {"01121", 964, 358},
        {"00012", 964, 475}, {"22210", 964, 124}, {"20102", 964, 514}, {"02120", 964, 163},
        {"00022", 964, 436}, {"22200", 964, 85},  {"00222", 964, 553}, {"22000", 964, 202},
        {"20101", 964, 241}, {"02121", 964, 397},
    };
    for (int l = 0; l < LS_NUM_PAYLINES; ++l) {
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(g_nLineSymbolIntersection[l][j], lines[l].rows[j] - '0')
                << "line " << l + 1 << " reel " << j + 1;
        EXPECT_EQ(g_sLineTagPositions[l].x, lines[l].x) << "line " << l + 1;
        EXPECT_EQ(g_sLineTagPositions[l].y, lines[l].y) << "line " << l + 1;
    }
}

TEST(SlotMachine, ReelSetShapes) {
    const int lengths[5] = {23, 43, 45, 23, 45};
    // The sets must stand in this order because LSMathModel hands them out by index. There is no
    // set for 93.
    const int order[6] = {92, 94, 95, 96, 97, 98};
    for (int i = 0; i < LS_NUM_REEL_SETS; ++i) {
        const SMobReelData& s = *g_pLS_ReelSets[i];
        EXPECT_EQ(s.nRTP, order[i]);
        EXPECT_EQ(s.nNumReels, 5);
        for (int r = 0; r < MOB_MAX_REELS; ++r) {
            EXPECT_EQ(s.nReelLength[r], r < 5 ? lengths[r] : 0);
            const int len = s.nReelLength[r];
            // The whole array is walked, not just the strip. Inside the length only symbols 1 to
            // 11 may appear, so feature symbols 12 to 15 are never on a reel; past the length the
            // filler must be 0. A strip whose length no longer matches its data fails on one side
            // or the other.
            for (int p = 0; p < MOB_MAX_REEL_LENGTH; ++p) {
                const int sym = s.nStrip[r][p];
                if (p < len) {
                    EXPECT_TRUE(sym >= 1 && sym <= 11) << s.nRTP << " reel " << r + 1 << " pos " << p;
                } else {
                    EXPECT_EQ(sym, 0) << s.nRTP << " reel " << r + 1 << " pos " << p;
                }
            }
        }
        for (int v : s.nRest) EXPECT_EQ(v, 0);
    }
}

TEST(SlotMachine, ReelSetsDifferFrom92OnlyOnReel1) {
    // Maps an RTP to the (position, symbol) pairs that replace entries of the 92 set, with
    // positions counted from 0. For 94, position 0 changes from 9 to 7, position 5 from 9 to 5 and
    // position 7 from 8 to 6.
    const std::map<int, std::vector<std::pair<int, int>>> changes = {
        {94, {{0, 7}, {5, 5}, {7, 6}}},
        {95, {{0, 7}, {5, 5}, {7, 6}, {15, 3}, {16, 8}, {19, 8}}},
        {96, {{0, 7}, {5, 5}, {7, 6}, {11, 6}, {19, 8}}},
        {97, {{0, 7}, {5, 5}, {7, 6}, {11, 6}, {15, 6}, {19, 8}}},
        {98, {{0, 7}, {5, 4}, {7, 6}, {11, 6}, {15, 6}, {19, 8}}},
    };
    const SMobReelData& base = Set(92);
    const std::vector<int> strips[5] = {
        {9, 2, 8, 6, 11, 9, 7, 8, 10, 9, 4, 8, 5, 9, 1, 8, 3, 11, 6, 9, 7, 5, 10},
        {10, 6, 9, 8, 5, 7, 1, 4, 9, 7, 8, 9, 3,  2, 6, 7, 4, 9, 5, 3, 8, 7,
         6,  8, 3, 1, 8, 2, 5, 9, 6, 7, 3, 9, 10, 8, 5, 6, 9, 4, 7, 8, 4},
        {8, 3, 7,  6, 5, 3, 6, 7, 8, 10, 3, 9, 4, 1, 6,  3, 4, 9,  7, 8, 4, 11, 7,
         5, 6, 10, 8, 2, 7, 9, 2, 7, 3,  8, 6, 9, 4, 11, 5, 9, 10, 8, 6, 9, 11},
        {1, 4, 8, 6, 7, 9, 8, 7, 5, 9, 7, 4, 6, 8, 3, 5, 9, 10, 8, 7, 2, 6, 9},
        {4, 9, 7, 6, 10, 3, 8, 4,  6, 1, 10, 3, 9, 2, 6, 7, 10, 5, 9, 3,  8, 11, 7,
         9, 5, 4, 1, 7,  2, 6, 11, 8, 3, 5,  8, 7, 9, 4, 5, 2,  6, 4, 11, 8, 5},
    };
    for (int r = 0; r < 5; ++r) {
        // A wrong length would shift or cut the comparison below, so the test stops here instead
        // of reporting every position.
        ASSERT_EQ(base.nReelLength[r], static_cast<int>(strips[r].size())) << "reel " << r + 1;
        for (size_t p = 0; p < strips[r].size(); ++p)
            EXPECT_EQ(base.nStrip[r][p], strips[r][p]) << "reel " << r + 1 << " pos " << p;
    }
    for (const auto& [rtp, list] : changes) {
        const SMobReelData& s = Set(rtp);
        // Set returns the zeroed set for an unknown RTP, and this stops the test before that set
        // is compared as if it were real.
        ASSERT_EQ(s.nRTP, rtp);
        // The comparison starts at the second strip and covers the array's size less one strip, so
        // it includes the filler behind each strip and the unused reels.
        EXPECT_EQ(std::memcmp(s.nStrip[1], base.nStrip[1], sizeof(s.nStrip) - sizeof(s.nStrip[0])), 0)
            << rtp << ": reels 2 to 5";
        std::map<int, int> changed(list.begin(), list.end());
        // Walks reel 1's 23 positions. A position not listed must equal the 92 set, so an unlisted
        // change fails just as a missing one does.
        for (int p = 0; p < 23; ++p) {
            auto it = changed.find(p);
            EXPECT_EQ(s.nStrip[0][p], it == changed.end() ? base.nStrip[0][p] : it->second)
                << rtp << " reel 1 pos " << p;
        }
    }
}

TEST(SlotMachine, ScattersOnlyOnReels135AndNeverTwiceInView) {
    for (SMobReelData* s : g_pLS_ReelSets) {
        for (int r = 0; r < 5; ++r) {
            const int len = s->nReelLength[r];
            int count = 0;
            for (int p = 0; p < len; ++p) {
                if (s->nStrip[r][p] != 11) continue;
                ++count;
                // Three rows are visible, so two scatters must be at least three positions apart.
                // The modulo makes the strip a ring: reel 3 of the 92 set has an 11 at its last
                // position, 44, and is checked against positions 0 and 1, which hold 8 and 3.
                EXPECT_NE(s->nStrip[r][(p + 1) % len], 11) << s->nRTP << " reel " << r + 1 << " pos " << p;
                EXPECT_NE(s->nStrip[r][(p + 2) % len], 11) << s->nRTP << " reel " << r + 1 << " pos " << p;
            }
            // Comparing two booleans tests both directions: reels 1, 3 and 5 must have a scatter,
            // and reels 2 and 4 must have none.
            EXPECT_EQ(count > 0, r == 0 || r == 2 || r == 4) << s->nRTP << " reel " << r + 1;
        }
    }
}

TEST(SlotMachine, SymbolTable) {
    struct Row {
        const char* name;
        const char* file;
        float scale;
        int style;
    };
    const Row rows[15] = {
        {"LOGO", "ls_sym_logo.plist", 1.6f, 0},
        {"LEPRECHAUN", "ls_sym_leprechaun.plist", 2.048f, 0},
        {"COIN", "ls_sym_coin.plist", 1.6f, 0},
        {"SEVEN", "ls_sym_seven.plist", 1.6f, 0},
        {"HORSE SHOE", "ls_sym_horseshoe.plist", 1.6f, 0},
        {"HAT", "ls_sym_hat.plist", 1.92f, 0},
        {"MUSHROOMS", "ls_sym_mushrooms.plist", 1.6f, 0},
        {"SHOES", "ls_sym_shoes.plist", 1.6f, 0},
        {"PIPE", "ls_sym_pipe.plist", 1.92f, 0},
        {"BONUS", "ls_sym_bonus.plist", 1.92f, 0},
        {"FREESPIN", "ls_sym_free_spins.plist", 1.6f, 0},
        {"BONUS XP", "ui_sym_xp.png", 1.0f, 5},
        {"BONUS PIECE", "ui_sym_xp.png", 1.0f, 5},
        {"FRENZY SPINS", "ui_sym_xp.png", 1.0f, 5},
        {"BIG WIN", "ui_sym_progressive.plist", 2.0f, 0},
    };
    for (int i = 0; i < 15; ++i) {
        // Symbol numbers start at 1 and the tables at 0. Symbols 1 to 11 come from the first
        // table, and symbols 12 to 15 from entries 0 to 3 of the feature table; i = 11 reads
        // feature entry 0, which is symbol 12.
        const sSymbolInfo& e = i < 11 ? g_sTT_SymbolInfo[i] : g_sTT_FeatureSymbolInfo[i - 11];
        EXPECT_STREQ(e.pName, rows[i].name) << i + 1;
        EXPECT_STREQ(e.pAnimFile, rows[i].file) << i + 1;
        EXPECT_EQ(e.fScale, rows[i].scale) << i + 1;
        EXPECT_EQ(e.nHighlightStyle, rows[i].style) << i + 1;
        EXPECT_EQ(e.bScaleXByY, 0);
        EXPECT_EQ(e.pAnimation, nullptr);
    }
    // Entries 11 and up are filled at load.
    for (int i = 11; i < LS_NUM_SYMBOL_SLOTS; ++i) EXPECT_EQ(g_sTT_SymbolInfo[i].pName, nullptr);
    EXPECT_STREQ(g_pSymbolNames[0], "Symbol 01");
    EXPECT_STREQ(g_pSymbolNames[31], "Symbol 32");
    EXPECT_STREQ(g_pTT_SymbolSoundFiles[0], "ls_sym_shamrock.ogg");
    EXPECT_STREQ(g_pTT_SymbolSoundFiles[9], "ls_sym_gold_pot.ogg");
    EXPECT_EQ(g_pTT_SymbolSoundFiles[11], nullptr);
    EXPECT_STREQ(g_pTT_SpinSoundFiles[3], "ls_reel_spin_04.ogg");
    EXPECT_EQ(g_pTT_SpinSoundFiles[4], nullptr);
    EXPECT_STREQ(g_pTT_RespinSoundFiles[0], "ls_respin_01.ogg");
    EXPECT_EQ(g_pTT_RespinSoundFiles[5], nullptr);
}

TEST(SlotMachine, DeckStopsLieOnTheStrips) {
    struct DeckRef {
        CMobDeckEntry* deck;
        int size;
    };
    // The decks are plain pointers, which carry no length, so each size is written beside its deck
    // and must follow any change to the table.
    const DeckRef decks[] = {
        {g_sLS_First5OfAKindDeck92, 5}, {g_sLS_First5OfAKindDeck94, 5}, {g_sLS_FreeSpinDeck92, 2},
        {g_sLS_FreeSpinDeck94, 2},      {g_sLS_EverySpinAWinDeck94, 3},
    };
    for (const DeckRef& d : decks) {
        for (int i = 0; i < d.size; ++i) {
            // Dealing sets this flag in the global deck itself. A test in the same process that
            // deals from these decks has to reset them, or this check depends on test order.
            EXPECT_EQ(d.deck[i].bDealt, 0);
            for (int r = 0; r < 5; ++r) {
                EXPECT_GE(d.deck[i].nReelStops[r], 0);
                // The lengths of the 92 set serve for the 94 decks too, because all sets share the
                // same reel lengths.
                EXPECT_LT(d.deck[i].nReelStops[r], g_sLS_ReelSet92.nReelLength[r]);
            }
            EXPECT_EQ(d.deck[i].nReelStops[5], 0);
            EXPECT_EQ(d.deck[i].nReelStops[6], 0);
        }
    }
    // Each deck's stops on reels 1 to 5, entry by entry.
    const std::vector<std::vector<int>> stops[] = {
        {{1, 2, 44, 1, 5}, {2, 3, 0, 2, 6}, {0, 18, 43, 0, 4}, {2, 2, 43, 1, 6}, {0, 2, 0, 1, 4}},
        {{1, 2, 44, 1, 5}, {2, 3, 0, 2, 6}, {0, 1, 43, 0, 4}, {2, 2, 43, 1, 6}, {0, 2, 0, 1, 4}},
        {{11, 7, 39, 0, 40}, {9, 11, 17, 10, 38}},
        {{11, 7, 39, 0, 40}, {9, 11, 17, 10, 38}},
        {{9, 0, 17, 10, 38}, {11, 39, 19, 22, 36}, {20, 38, 22, 20, 30}},
    };
    // The stop lists are in the same order as decks. The two five-of-a-kind decks differ in one
    // number only: reel 2 of the third entry stops at 18 for 92 and at 1 for 94.
    for (size_t d = 0; d < std::size(decks); ++d) {
        ASSERT_EQ(static_cast<int>(stops[d].size()), decks[d].size) << "deck " << d;
        for (int i = 0; i < decks[d].size; ++i)
            EXPECT_EQ(std::vector<int>(decks[d].deck[i].nReelStops, decks[d].deck[i].nReelStops + 5),
                      stops[d][i])
                << "deck " << d << " entry " << i;
    }
    // The two free-spin decks are separate tables with equal contents.
    EXPECT_NE(g_sLS_FreeSpinDeck92, g_sLS_FreeSpinDeck94);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < MOB_MAX_REELS; ++r)
            EXPECT_EQ(g_sLS_FreeSpinDeck92[i].nReelStops[r], g_sLS_FreeSpinDeck94[i].nReelStops[r]);
}
