/*
 * Exercises the math model's behaviour on top of the static tables: choosing a reel set, paytable
 * queries, bonus prizes and dealing from decks. SetRTP picks the active set, SelectDeck then picks
 * a deck that fits it, and the deal functions hand out entries and mark them. The machine's decks
 * are globals shared by the tests, so tests that deal from them reset them before they end. Random
 * results are checked by seeding std::rand, computing the expected draws, and then seeding again
 * through MobSeedRandom, which requires the model to use that same generator and the same number
 * of draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "slot/LSMathModel.h"
#include "slot/Random.h"

TEST(SlotModel, SetRtpChoosesTheSetOrTheDefault) {
    CLSMathModel model;
    EXPECT_EQ(model.GetCurrentRTP(), 94);  // constructor's default until the launch asks for 92
    struct Case {
        int requested;
        int active;
    };
    // The cases run on one model, so each starts from the set chosen before it. After 92, a
    // request for 93 must go to the default 94 and not stay at 92; likewise 0 after 95 gives 94.
    for (const Case c :
         {Case{92, 92}, Case{93, 94}, Case{98, 98}, Case{95, 95}, Case{0, 94}, Case{120, 94}}) {
        EXPECT_TRUE(model.SetRTP(c.requested)) << c.requested;
        EXPECT_EQ(model.GetCurrentRTP(), c.active) << c.requested;
        ASSERT_NE(model.GetActiveReelData(), nullptr);
        EXPECT_EQ(model.GetActiveReelData()->nRTP, c.active);
    }
}

TEST(SlotModel, SetRtpWithoutDefaultFails) {
    CMobMathModel model;
    SMobReelData* sets[1] = {&g_sLS_ReelSet96};
    // The last argument is the default RTP. No set has RTP 0, so there is nothing to fall back on.
    model.SetReelTables(1, sets, 0);
    EXPECT_EQ(model.GetCurrentRTP(), 0);
    EXPECT_TRUE(model.SetRTP(96));
    // A failed request also drops the 96 set chosen just before: the RTP goes back to 0 and the
    // active data to null. A caller must not go on using the earlier set.
    EXPECT_FALSE(model.SetRTP(92));
    EXPECT_EQ(model.GetCurrentRTP(), 0);
    EXPECT_EQ(model.GetActiveReelData(), nullptr);
}

TEST(SlotModel, ReelSetLookup) {
    CLSMathModel model;
    EXPECT_EQ(model.GetNumReelSets(), 6);
    const int order[6] = {92, 94, 95, 96, 97, 98};
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(model.GetReelDataByIndex(i), nullptr);
        EXPECT_EQ(model.GetReelDataByIndex(i)->nRTP, order[i]);
        EXPECT_EQ(model.GetReelDataByRTP(order[i]), model.GetReelDataByIndex(i));
    }
    EXPECT_EQ(model.GetReelDataByIndex(-1), nullptr);
    EXPECT_EQ(model.GetReelDataByIndex(6), nullptr);
    // The lookup has no fallback, unlike SetRTP, which answers 93 with the default set.
    EXPECT_EQ(model.GetReelDataByRTP(93), nullptr);
}

TEST(SlotModel, SymbolCountsAndMachineSettings) {
    CLSMathModel model;
    EXPECT_EQ(model.GetNumSymbols(), 15);
    EXPECT_EQ(model.GetNumFeatureSymbols(), 4);
    // The base symbols are the total less the feature symbols: 15 - 4 = 11.
    EXPECT_EQ(model.GetNumBaseSymbols(), 11);
    // The index starts at 0 and gives symbols 12 to 15; an index on either side of the range gives
    // 0, which is no symbol.
    const int features[][2] = {{0, 12}, {1, 13}, {2, 14}, {3, 15}, {4, 0}, {-1, 0}};
    for (const auto& f : features) EXPECT_EQ(model.GetFeatureSymbol(f[0]), f[1]) << f[0];
    EXPECT_EQ(model.GetFreespinMult(1, 10), 3);
    int lo = 0, hi = 0;
    model.GetMinMaxFreespinMult(&lo, &hi);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 3);
    EXPECT_EQ(model.GetMaxFreespins(), 59);
    EXPECT_STREQ(model.GetGameCode(), "LS");
    EXPECT_EQ(model.GetRandomFeature(), 0);
    ASSERT_NE(model.GetPaytable(), nullptr);
    EXPECT_EQ(model.GetPaytableData(), &g_sLS_Paytable);
    // The wrapper points at a static table, so it must not own it; an owning wrapper would free
    // memory that was never allocated.
    EXPECT_EQ(model.GetPaytable()->m_bOwned, 0);

    model.SetGameCode("ABCDEFGHIJ");
    // A longer code is cut without an error: of ten characters the first seven are kept.
    EXPECT_STREQ(model.GetGameCode(), "ABCDEFG");
}

TEST(SlotModel, PaytableClassTests) {
    CLSMathModel model;
    const CMobPaytable& pt = *model.GetPaytable();
    EXPECT_TRUE(pt.IsSymbolWild(1));
    for (int s : {2, 9, 10, 11, -1}) EXPECT_FALSE(pt.IsSymbolWild(s)) << s;
    EXPECT_TRUE(pt.IsSymbolWild(0));  // empty wild slots make symbol 0 a member; it never stands on a strip
    EXPECT_FALSE(pt.IsSymbolAnyBar(-1));
    // 10 and 11 are the paytable's two wild exceptions, so they are refused. Anything not on that
    // list passes, including the special value PAY_ANY_WILD.
    EXPECT_FALSE(pt.IsWildValid(10));
    EXPECT_FALSE(pt.IsWildValid(11));
    EXPECT_TRUE(pt.IsWildValid(2));
    EXPECT_TRUE(pt.IsWildValid(PAY_ANY_WILD));
    EXPECT_EQ(pt.SymbolNameToNumber("LOGO"), 0);  // this machine's table has no names
}

TEST(SlotModel, OwnedPaytableIsFreed) {
    // The braces zero the whole record, so every name slot not set below is null. Ownership passes
    // to the CMobPaytable created with true, so the test must not free the record or the names
    // itself.
    auto* data = new sMobPaytableData{};
    data->pSymbolName[0] = static_cast<char*>(std::malloc(8));
    std::strcpy(data->pSymbolName[0], "CHERRY");
    data->pSymbolName[2] = static_cast<char*>(std::malloc(4));
    std::strcpy(data->pSymbolName[2], "BAR");
    CMobPaytable pt(data, true);
    // The result is the slot index plus one, so slot 2 gives 3. Slot 1 is null, so the search also
    // has to step over a gap. 0 means not found.
    EXPECT_EQ(pt.SymbolNameToNumber("BAR"), 3);
    EXPECT_EQ(pt.SymbolNameToNumber("CHERRY"), 1);
    EXPECT_EQ(pt.SymbolNameToNumber("PLUM"), 0);
    // The destructor frees both; the sanitizer builds report a leak otherwise.
}

TEST(SlotModel, BonusTablesAndSecondRoundChances) {
    CLSMathModel model;
    struct Case {
        int index;
        int num, den;  // chance of the second round
    };
    // The chance rises with the number of bonus symbols. For three, the draw test below uses
    // weights 225 and 122, which gives 122 / 347.
    for (const Case c : {Case{3, 122, 347}, Case{4, 1, 2}, Case{5, 4, 5}}) {
        EXPECT_EQ(model.GetBonusRoundCount(c.index), 2);
        EXPECT_EQ(model.GetBonusAwardCount(c.index, 1), 11);
        EXPECT_EQ(model.GetBonusAwardCount(c.index, 2), 4);
        const CMobMathModelInfo* r1 = model.GetBonusInfo(c.index, 1);
        const CMobMathModelInfo* r2 = model.GetBonusInfo(c.index, 2);
        ASSERT_NE(r1, nullptr);
        ASSERT_NE(r2, nullptr);
        // w2 / (w1 + w2) == num / den, compared as exact fractions.
        EXPECT_EQ(static_cast<long>(r2->nWeight) * c.den,
                  static_cast<long>(c.num) * (r1->nWeight + r2->nWeight))
            << c.index;
    }
    for (int i : {1, 2, 6, 7, 0, 8}) EXPECT_EQ(model.GetBonusRoundCount(i), 0) << i;
}

TEST(SlotModel, BonusPrizeTablesScaleByRunLength) {
    // The tables for four and five bonus symbols are two and three times the
    // table for three, with the same weights.
    CLSMathModel model;
    for (int round = 1; round <= 2; ++round) {
        const CMobMathModelInfo* base = model.GetBonusInfo(3, round);
        for (int index : {4, 5}) {
            const CMobMathModelInfo* e = model.GetBonusInfo(index, round);
            // The loop reads both tables up to this count, so a mismatch must end the test first.
            ASSERT_EQ(e->nCount, base->nCount);
            for (int k = 0; k < e->nCount; ++k) {
                EXPECT_EQ(e->pWeights[k], base->pWeights[k]);
                // The factor is index - 2. The first prize for three symbols is 75, so four
                // symbols must give 150 and five must give 225.
                EXPECT_EQ(e->pValues[k], base->pValues[k] * (index - 2)) << index << " " << round << " " << k;
                EXPECT_EQ(e->pValues[k] % 5, 0);
            }
        }
    }
}

TEST(SlotModel, BonusPicksAndBadArguments) {
    CLSMathModel model;
    struct Case {
        int index, round, pick, value;
    };
    // A pick past the end wraps around the table: pick 7 of four prizes is entry 3, worth 1000 for
    // three symbols and so 2000 for four. An index or round without a table gives 0, even with
    // pick -1, which otherwise asks for a random prize.
    const Case cases[] = {
        {3, 1, 0, 75},  {3, 1, 10, 500}, {3, 1, 12, 80},  {4, 1, 2, 200},  {5, 1, 10, 1500},
        {3, 2, 0, 200}, {3, 2, 3, 1000}, {4, 2, 7, 2000}, {5, 2, 5, 1500}, {3, 3, 0, 0},
        {3, 0, -1, 0},  {2, 1, -1, 0},   {6, 1, 0, 0},    {0, 1, 0, 0},
    };
    MobSeedRandom(5u);
    for (const Case& c : cases)
        EXPECT_EQ(model.GetBonusWin(c.index, c.round, c.pick), c.value)
            << c.index << "/" << c.round << "/" << c.pick;
    // No multiplier tables on this machine.
    EXPECT_EQ(model.GetBonusMultiplier(3, 1, -1), 0);
}

TEST(SlotModel, BonusDrawsFollowTheGenerator) {
    // Round 1: one draw for the round weight (unused) then one for the prize.
    // Round 2: one draw for w1 + w2, then the prize only when it takes place.
    CLSMathModel model;
    int secondRounds = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        std::rand();  // round 1's weight draw, not used
        // The declarations are evaluated from left to right, so b, c and d are the second, third
        // and fourth draws after the seed.
        const int b = std::rand(), c = std::rand(), d = std::rand();
        MobSeedRandom(seed);
        const int v1 = model.GetBonusWin(3, 1, -1);
        const int v2 = model.GetBonusWin(3, 2, -1);
        // Round 1 prize from draw b over the weights 7 8 11 8 6 3 3 2 2 2 1.
        const CMobMathModelInfo* r1 = model.GetBonusInfo(3, 1);
        // The weights add up to 53. The walk stops at the first running sum above t: for t = 16
        // the sums are 7, 15 and 26, so k = 2. A value equal to a sum belongs to the next prize,
        // so t = 7 gives k = 1.
        int t = b % 53, k = 0, sum = r1->pWeights[0];
        while (sum <= t) sum += r1->pWeights[++k];
        EXPECT_EQ(v1, r1->pValues[k]) << seed;
        // Remainders 0 to 224 mean no second round and 225 to 346 mean one, which is 122 values
        // out of 347.
        const bool takesPlace = c % 347 >= 225;
        // A result of 0 can stand for "no second round" only because no round 2 prize is 0.
        EXPECT_EQ(v2 != 0, takesPlace) << seed;
        if (takesPlace) {
            ++secondRounds;
            const CMobMathModelInfo* r2 = model.GetBonusInfo(3, 2);
            int t2 = d % 13, k2 = 0, sum2 = r2->pWeights[0];
            while (sum2 <= t2) sum2 += r2->pWeights[++k2];
            EXPECT_EQ(v2, r2->pValues[k2]) << seed;
        }
    }
    // Without this, the round 2 checks could be skipped for every seed and the test would still
    // pass.
    EXPECT_GT(secondRounds, 0);
}

TEST(SlotModel, AverageBonusAward) {
    CLSMathModel model;
    // Sums of weight x value of the tables: round 1 of index 3 is 7425 over weight 53,
    // round 2 is 5700 over 13; the other indexes scale by 2 and 3.
    const double r1 = 7425.0 / 53.0, r2 = 5700.0 / 13.0;
    // Round 1 always counts in full and round 2 by its chance: about 140.09 + 438.46 x 0.3516 =
    // 294.25.
    EXPECT_NEAR(model.GetAverageBonusAward(3), r1 + r2 * 122.0 / 347.0, 1e-9);
    EXPECT_NEAR(model.GetAverageBonusAward(4), 2 * r1 + 2 * r2 * 0.5, 1e-9);
    EXPECT_NEAR(model.GetAverageBonusAward(5), 3 * r1 + 3 * r2 * 0.8, 1e-9);
    EXPECT_EQ(model.GetAverageBonusAward(2), 0.0);
    EXPECT_EQ(model.GetAverageBonusMultiplier(3), 0.0);
}

TEST(SlotModel, SelectDeckByRtp) {
    CLSMathModel model;
    struct Case {
        int rtp;
        eMobSpecialDeckType type;
        CMobDeckEntry* deck;
        int size;
    };
    const Case cases[] = {
        {92, DECK_FIRST_FIVE_OF_A_KIND, g_sLS_First5OfAKindDeck92, 5},
        {94, DECK_FIRST_FIVE_OF_A_KIND, g_sLS_First5OfAKindDeck94, 5},
        {96, DECK_FIRST_FIVE_OF_A_KIND, nullptr, 0},
        {92, DECK_FREE_SPINS, g_sLS_FreeSpinDeck92, 2},
        {94, DECK_FREE_SPINS, g_sLS_FreeSpinDeck94, 2},
        {98, DECK_FREE_SPINS, nullptr, 0},
        {92, DECK_EVERY_SPIN_A_WIN, nullptr, 0},
        {94, DECK_EVERY_SPIN_A_WIN, g_sLS_EverySpinAWinDeck94, 3},
        {95, DECK_EVERY_SPIN_A_WIN, nullptr, 0},
        {92, DECK_NONE, nullptr, 0},
        {94, DECK_NONE, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The RTP has to be set before the deck is selected, since the same deck type gives a
        // different table, or none, for another RTP.
        model.SetRTP(c.rtp);
        model.SelectDeck(DECK_FIRST_FIVE_OF_A_KIND);  // something else first
        // Moves the position off 0 where a deck exists, so the position check below shows that
        // selecting starts again at the front.
        model.GetNextDeckEntry();
        model.SelectDeck(c.type);
        EXPECT_EQ(model.GetDeck(), c.deck) << c.rtp << "/" << c.type;
        EXPECT_EQ(model.GetDeckSize(), c.size) << c.rtp << "/" << c.type;
        EXPECT_EQ(model.GetDeckPosition(), 0);
        if (!c.deck) {
            EXPECT_EQ(model.GetDeckRandomReelStops(), nullptr);
            EXPECT_EQ(model.GetNextDeckEntry(), nullptr);
        }
        // The deal above marked an entry of the global five-of-a-kind deck. That deck must be
        // selected again before the reset, because the reset works on the current deck only.
        model.SelectDeck(DECK_FIRST_FIVE_OF_A_KIND);
        model.ResetDeck();
    }
}

TEST(SlotModel, RandomDealsEachEntryOnceThenStartsOver) {
    CLSMathModel model;
    model.SetRTP(94);
    model.SelectDeck(DECK_EVERY_SPIN_A_WIN);
    model.ResetDeck();
    MobSeedRandom(3u);
    for (int cycle = 0; cycle < 4; ++cycle) {
        std::set<CMobDeckEntry*> dealt;
        for (int i = 0; i < 3; ++i) {
            CMobDeckEntry* e = model.GetDeckRandomReelStops();
            ASSERT_NE(e, nullptr);
            EXPECT_GE(e, g_sLS_EverySpinAWinDeck94);
            EXPECT_LT(e, g_sLS_EverySpinAWinDeck94 + 3);
            // The flag is still set after the third deal, so a random deal clears a used-up deck
            // at the start of the next deal, not at the end of the last one.
            EXPECT_EQ(e->bDealt, 1);
            dealt.insert(e);
        }
        EXPECT_EQ(dealt.size(), 3u) << "cycle " << cycle;
    }
    model.ResetDeck();
}

TEST(SlotModel, SequentialDealWrapsAndClearsFlags) {
    CMobDeckEntry deck[3] = {};
    CMobMathModel model;
    model.SetDeck(3, deck);
    EXPECT_EQ(model.GetNextDeckEntry(), &deck[0]);
    EXPECT_EQ(deck[0].bDealt, 1);
    EXPECT_EQ(model.GetNextDeckEntry(), &deck[1]);
    // After a sequential deal the position is the next entry to deal, one past the entry just
    // returned.
    EXPECT_EQ(model.GetDeckPosition(), 2);
    EXPECT_EQ(model.GetNextDeckEntry(), &deck[2]);
    // The end of the deck resets it, the entry just dealt included.
    EXPECT_EQ(model.GetDeckPosition(), 0);
    for (const CMobDeckEntry& e : deck) EXPECT_EQ(e.bDealt, 0);
    EXPECT_EQ(model.GetNextDeckEntry(), &deck[0]);
    // Selecting a deck again keeps the dealt flags.
    model.SetDeck(3, deck);
    EXPECT_EQ(deck[0].bDealt, 1);
    model.ResetDeck();
    EXPECT_EQ(deck[0].bDealt, 0);
    // Removing the deck also keeps the model from holding a pointer to this test's local array.
    model.SetDeck(0, nullptr);
    EXPECT_EQ(model.GetNextDeckEntry(), nullptr);
}

TEST(SlotModel, RandomDealWhenAllDealtResets) {
    CMobDeckEntry deck[2] = {};
    deck[0].bDealt = deck[1].bDealt = 1;
    CMobMathModel model;
    model.SetDeck(2, deck);
    MobSeedRandom(11u);
    CMobDeckEntry* e = model.GetDeckRandomReelStops();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bDealt, 1);
    EXPECT_EQ((deck[0].bDealt + deck[1].bDealt), 1);  // the reset cleared the other one
    // After a random deal the position is the dealt entry itself, not the one after it as in the
    // sequential deal.
    EXPECT_EQ(model.GetDeckPosition(), static_cast<int>(e - deck));
}

TEST(SlotModel, RandomDealScansOnFromTheDrawnEntry) {
    // Dealt flags of a deck of 4: the deal is the first undealt entry at or after
    // the drawn one, cyclically.
    const int patterns[][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
    // Collects the starting entries, because a deal that always began at entry 0 would go
    // unnoticed if the seeds never drew another one.
    std::set<int> starts;
    for (const auto& dealt : patterns) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::srand(seed);
            const int k = std::rand() % 4;
            starts.insert(k);
            // Each pattern has at least one 0, so this search ends. With {0, 1, 1, 1} and a start
            // of 1 it passes 2 and 3 and wraps to 0.
            int want = k;
            while (dealt[want]) want = (want + 1) % 4;
            // The deal changes flags and position, so each seed gets a new deck and model.
            CMobDeckEntry deck[4] = {};
            for (int i = 0; i < 4; ++i) deck[i].bDealt = static_cast<uint8_t>(dealt[i]);
            CMobMathModel model;
            model.SetDeck(4, deck);
            MobSeedRandom(seed);
            EXPECT_EQ(model.GetDeckRandomReelStops(), &deck[want]) << "seed " << seed << " start " << k;
            EXPECT_EQ(model.GetDeckPosition(), want);
        }
    }
    EXPECT_EQ(starts.size(), 4u);  // every start was exercised
}
