// The rules of a spin on the machine session alone: no scene, no engine, no frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "machine/LevelWheel.h"
#include "machine/MachineSession.h"
#include "slot/LSMachineData.h"
#include "slot/LSMathModel.h"
#include "slot/Random.h"

namespace {

using Stops = std::vector<int32_t>;
// One stop per reel, from the first reel to the fifth, as a position on that reel's strip. They
// fit the set SetUp selects with SetRTP(92); on other strips the same stops would show other
// symbols.
const Stops kLosing = {0, 0, 0, 0, 0};
const Stops kFivePipesFourPipes = {12, 32, 34, 4, 17};  // line 1 five PIPE (100), line 13 four (20)
const Stops kThreeScatters = {15, 2, 36, 17, 42};       // three FREESPIN, no line

// The draws a test hands the session, one per call, and the ranges it asked them in.
std::vector<unsigned long> g_draws;
std::vector<unsigned long> g_asked;
// An empty script answers 0, so a test need only script the draws it cares about. The value is
// returned as it stands, not reduced to the range n, so a scripted draw has to lie below the range
// it answers.
unsigned long Scripted(unsigned long n) {
    g_asked.push_back(n);
    const unsigned long v = g_draws.empty() ? 0 : g_draws.front();
    if (!g_draws.empty()) g_draws.erase(g_draws.begin());
    return v;
}

// Runs the session with the real math model, on the global game state it reads and writes. The
// tests share those globals, so each starts from the values SetUp gives them, and expected amounts
// further down are worked out from these values.
class MachineSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset goes first so that the values assigned below stand.
        ResetGlobalData(false);
        m_model.SetRTP(92);
        // Money is counted in hundredths, so this is a balance of 10,000.00.
        MoneyRestoreBalance(1000000);
        g_nNumLines = 15;
        g_nCreditsPerLine = 200;
        // The bet is kept apart from its two factors, so a test that changes the lines or the
        // credits per line has to set it again. Here it is 3,000, or 30.00 a spin.
        g_nCreditsBet = 15 * 200;
        g_nRespinsWon = 0;
        g_nRespinsToAward = 0;
        g_nRespinMultiplier = 1;
        g_nWinMultiplier = 1;
        g_nActiveWandSpinsLeft = 0;
        // A type of -1 stands for no running booster; 0 is double winnings, 1 double experience
        // and 2 the free spins.
        g_eActiveBoosterType = -1;
        g_nExperienceMultiplier = 1;
        g_nSpecialXPMult = 1;
        g_nExperience = 0;
        g_bReachedMaxLevel = false;
        g_nNumWandsOwned = 0;
        g_nLevelMaxLines = 15;
        g_nLevelMaxDenomIndex = 1;
        // Cleared after the balance is set, so the tests can compare the meters with whole amounts
        // instead of differences.
        MoneyClearPendingWin();
        MoneyResetMeters();
        // The script and the log live outside the fixture, so draws left over by one test would
        // otherwise answer the next.
        g_draws.clear();
        g_asked.clear();
        m_session.SetScatterSymbol(g_sLS_Paytable.nScatterSymbol);
    }
    // Looks the set up at each call, so it follows the return rate the model is set to at that
    // moment.
    const SMobReelData& Set() const { return *m_model.GetActiveReelData(); }
    sMachineStops At(const Stops& s) const {
        // Marks the stops as given, which makes DrawStops keep them instead of asking for random
        // numbers.
        sMachineStops stops;
        stops.nNumReels = 5;
        stops.bChosen = true;
        for (int r = 0; r < 5; ++r) stops.nStop[r] = s[r];
        return stops;
    }
    // Plays a spin at chosen stops through the session's steps: stop, then pay when it won.
    sMachineSpinOutcome Spin(const Stops& s, bool bFreeSpin = false) {
        // A copy of its own, because DrawStops works on the stops it is handed and may bring them
        // into the strip's range.
        sMachineStops stops = At(s);
        m_session.DrawStops(stops, Set().nReelLength, Set().nStrip, bFreeSpin, 1, true);
        const sMachineSpinOutcome outcome = m_session.StopSpin(&stops, Set().nStrip, bFreeSpin);
        // What Pay returns is dropped here. A test that needs it calls Pay again after the spin.
        if (outcome.result.bWon) m_session.Pay(bFreeSpin);
        return outcome;
    }

    // Declared before the session, which is given its address: members are built in the order of
    // declaration and destroyed in reverse, so the model outlives the session.
    CLSMathModel m_model;
    CMachineSession m_session{&m_model, g_nLineSymbolIntersection, 5, LS_NUM_ROWS, LS_NUM_PAYLINES, Scripted};
};

// The bet is 15 x 1,000 = 15,000, so a balance of 15,000 just covers it and 14,999 misses it by
// one. The third case shows the lower edge: a balance of exactly 15 times the denomination at
// index 1 already leads to the offer to buy credits, not to a lower bet.
TEST_F(MachineSessionTest, TheBetIsTakenRefusedOrFree) {
    struct Case {
        const char* what;
        unsigned long long balance;
        int boosterSpins, boosterType;
        eMachineBet expected;
        unsigned long long debited;
    } cases[] = {
        {"enough", 15000, 0, -1, MACHINE_BET_TAKEN, 15000},
        {"short of the bet, enough for a lower one", 14999, 0, -1, MACHINE_BET_DECREASE, 0},
        {"short of any bet of the lines", 15 * g_nDenomsList[1], 0, -1, MACHINE_BET_BUY_CREDITS, 0},
        {"a free-spins booster", 0, 3, 2, MACHINE_BET_FREE, 0},
        {"a double-winnings booster still bets", 20000, 3, 0, MACHINE_BET_TAKEN, 15000},
    };
    g_nCreditsPerLine = 1000;
    g_nCreditsBet = 15 * 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyRestoreBalance(c.balance);
        // The meters start again for each case, so the bet meter holds this case's debit alone.
        MoneyResetMeters();
        g_nActiveWandSpinsLeft = c.boosterSpins;
        g_eActiveBoosterType = c.boosterType;
        // The daily count runs on from case to case, so it is compared with its value just before
        // the bet.
        const unsigned spinsBefore = g_nDailySpinCount;
        EXPECT_EQ(m_session.PlaceBet(1000), c.expected);
        EXPECT_EQ(MoneyBalance(), c.balance - c.debited);
        EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], c.debited);
        // Only a bet that is paid for counts as a daily spin. A refused bet and a free one leave
        // the count alone.
        EXPECT_EQ(g_nDailySpinCount, spinsBefore + (c.debited ? 1u : 0u));
        EXPECT_TRUE(MoneyIsBalanced());
    }
}

TEST_F(MachineSessionTest, StopsAreDrawnReelByReelOverEachStrip) {
    g_draws = {12, 32, 34, 4, 17};
    sMachineStops stops;
    m_session.DrawStops(stops, Set().nReelLength, Set().nStrip, false, 1, true);
    // Each draw is asked over the length of its own strip, which keeps the stop on it. The
    // comparison also fixes the number of draws at five: one more would shift every later number
    // in a seeded game.
    EXPECT_EQ(g_asked, std::vector<unsigned long>(Set().nReelLength, Set().nReelLength + 5));
    for (int r = 0; r < 5; ++r) EXPECT_EQ(stops.nStop[r], kFivePipesFourPipes[r]);
    EXPECT_EQ(stops.nDealtReels, 0) << "a winning spin is never replaced";

    // Chosen stops draw nothing and are taken round their strips.
    g_asked.clear();
    // A stop one full turn too far comes back to 12, and -1 becomes the last position. The
    // remainder operator leaves -1 negative in C++, so the negative side needs its own handling.
    sMachineStops chosen = At({12 + Set().nReelLength[0], -1, 0, 0, 0});
    m_session.DrawStops(chosen, Set().nReelLength, Set().nStrip, false, 1, true);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_EQ(chosen.nStop[0], 12);
    EXPECT_EQ(chosen.nStop[1], Set().nReelLength[1] - 1);
}

TEST_F(MachineSessionTest, TheThirdFreeSpinOfARunThatWonNothingIsDealtFromTheDeck) {
    // Which free spin is playing follows from the spins won less those pending: 7 - 4 = 3 here,
    // and 7 - 5 = 2 in the last part of the test.
    g_nRespinsWon = 7;
    g_nRespinsToAward = 4;  // the third of seven is about to play
    m_model.SelectDeck(DECK_FREE_SPINS);
    // An assertion that ends the test, since nothing could be dealt from an empty deck and the
    // checks below would mean little.
    ASSERT_GT(m_model.GetDeckSize(), 0);
    // Both passes use the same losing stops and counters. Only the last argument of DrawStops
    // differs, so it alone decides whether the deck is used.
    for (bool wonNothing : {false, true}) {
        SCOPED_TRACE(wonNothing ? "the run won nothing so far" : "the run has won");
        g_draws = {0, 0, 0, 0, 0};  // losing stops
        sMachineStops stops;
        m_session.DrawStops(stops, Set().nReelLength, Set().nStrip, true, 10, wonNothing);
        EXPECT_EQ(stops.nDealtReels, wonNothing ? 4 : 0);
        EXPECT_EQ(stops.nStop[4], 0) << "the fifth reel keeps its drawn stop";
    }
    // The second free spin is drawn as it falls.
    g_nRespinsToAward = 5;
    // The earlier draws were taken off the script, so it is filled again.
    g_draws = {0, 0, 0, 0, 0};
    sMachineStops second;
    m_session.DrawStops(second, Set().nReelLength, Set().nStrip, true, 10, true);
    EXPECT_EQ(second.nDealtReels, 0);
}

// The stops give wins on two lines, of 100 and 20 per credit, so both the order of the records and
// their sum can be seen.
TEST_F(MachineSessionTest, PaidLinesComeBiggestFirstAndTheTotalWaitsAsTheSpinsWin) {
    const sMachineSpinOutcome outcome = Spin(kFivePipesFourPipes);
    ASSERT_TRUE(outcome.result.bWon);
    const sMobLineWinInfo* wins = m_session.LineWins();
    // Lines are numbered from 0 in the records, so the first line is 0 and the thirteenth is 12.
    EXPECT_EQ(wins[0].nLine, 0);
    EXPECT_EQ(wins[0].nCount, 5);
    EXPECT_EQ(wins[1].nLine, 12);
    EXPECT_EQ(wins[1].nCount, 4);
    // A count of 0 marks the end of the records, so a reader can stop there without knowing how
    // many lines won.
    EXPECT_EQ(wins[2].nCount, 0);
    // The two wins are added before the credits per line are applied: (100 + 20) x 200 = 24,000,
    // or 240.00.
    EXPECT_EQ(g_nGameWin, 120u * 200u);
    EXPECT_EQ(g_dwGameStats.nPending[MONEY_LINE_WIN], 120u * 200u);
    EXPECT_EQ(g_dwGameStats.nPlays, 1u);
}

// The two multipliers are multiplied together: 3 x 2 x 120 x 200 = 144,000. The whole amount is
// booked under free spins and none of it under line wins, so the same money is not counted in two
// sources.
TEST_F(MachineSessionTest, FreeSpinsAndBoostersMultiplyTheWinIntoTheFreeSpinSource) {
    g_nRespinMultiplier = 3;
    g_nWinMultiplier = 2;
    Spin(kFivePipesFourPipes, true);
    EXPECT_EQ(g_nGameWin, 6u * 120u * 200u);
    EXPECT_EQ(g_dwGameStats.nPending[MONEY_FREE_SPINS], 6u * 120u * 200u);
    EXPECT_EQ(g_dwGameStats.nPending[MONEY_LINE_WIN], 0u);
}

// A base spin awards ten and a free spin seven, cut so that no more than 59 are pending. With 55
// pending, seven more would make 62, so only 4 are added; with 59 nothing is added, yet the
// scatter is still reported.
TEST_F(MachineSessionTest, ScattersAwardFreeSpinsUpToFiftyNinePending) {
    struct Case {
        int pending;
        bool freeSpin;
        int added;
        bool newRun;
    } cases[] = {
        {0, false, 10, true}, {0, true, 7, false},  // the run's last free spin: the run goes on
        {8, true, 7, false},  {55, true, 4, false}, {59, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << " pending, free spin " << c.freeSpin);
        g_nRespinsToAward = c.pending;  // ten from the base game, seven from a free spin
        const sMachineSpinOutcome outcome = Spin(kThreeScatters, c.freeSpin);
        EXPECT_TRUE(outcome.bFreeSpinScatter);
        EXPECT_EQ(outcome.nFreeSpinsAwarded, c.added);
        EXPECT_EQ(outcome.bNewFreeSpinRun, c.newRun);
        EXPECT_EQ(g_nRespinsToAward, c.pending + c.added);
        // This counter is not cleared between the cases, yet it equals the latest award each time.
        // An award therefore replaces the number won and is not added to it.
        EXPECT_EQ(g_nRespinsWon, c.added);
    }
    EXPECT_FALSE(Spin(kLosing).bFreeSpinScatter);
}

// The winning spin comes first so that there are line records to clear. Without it the check for
// an empty first record could pass on a session that clears nothing.
TEST_F(MachineSessionTest, WithoutReelsASpinCountsAndWinsNothing) {
    Spin(kFivePipesFourPipes);
    const sMachineSpinOutcome outcome = m_session.StopSpin(nullptr, Set().nStrip, false);
    EXPECT_FALSE(outcome.result.bWon);
    EXPECT_EQ(m_session.LineWins()[0].nCount, 0) << "the last spin's records are cleared";
    EXPECT_EQ(g_dwGameStats.nPlays, 2u);
}

}  // namespace

namespace {

TEST_F(MachineSessionTest, FreeSpinsStartFromThosePendingAtTheModelsMultiplier) {
    // Ten won and two pending put the run near its end, so two calls reach the last spin and a
    // third finds none.
    g_nRespinsWon = 10;
    g_nRespinsToAward = 2;
    // Starting a spin takes one off those pending, so nLeft is what remains after this one. The
    // multiplier goes from 1 to 3 here and is already 3 for the next spin, which is why only the
    // first reports a change.
    const sMachineFreeSpin first = m_session.StartFreeSpin();
    EXPECT_TRUE(first.bStarted);
    EXPECT_EQ(first.nLeft, 1);
    EXPECT_FALSE(first.bLast);
    EXPECT_TRUE(first.bMultiplierChanged);
    EXPECT_EQ(g_nRespinMultiplier, 3);
    const sMachineFreeSpin last = m_session.StartFreeSpin();
    EXPECT_TRUE(last.bLast);
    EXPECT_FALSE(last.bMultiplierChanged);
    EXPECT_EQ(g_dwGameStats.nFreeSpins, 2u);

    // A call with nothing pending ends the run: it starts no spin and puts the multiplier back to
    // 1. The number won is left for FinishSpin to clear, so code between the two calls can still
    // read it.
    const sMachineFreeSpin none = m_session.StartFreeSpin();
    EXPECT_FALSE(none.bStarted);
    EXPECT_EQ(g_nRespinMultiplier, 1) << "the run is over";
    EXPECT_EQ(g_nRespinsWon, 10) << "until its last spin is counted";
    m_session.FinishSpin();
    EXPECT_EQ(g_nRespinsWon, 0);
}

TEST_F(MachineSessionTest, ThePickBonusPotsAddUpToThePrizeWhichIsHeldUntilTheMachineTakesIt) {
    // The fixed seed makes the 300 draws repeat from run to run.
    MobSeedRandom(11);
    m_session.SetRandom(nullptr);  // the model draws its prizes from the game's generator too
    int twoRounds = 0;
    for (int draw = 0; draw < 300; ++draw) {
        SCOPED_TRACE(testing::Message() << "draw " << draw);
        // The count of symbols goes round 3, 4 and 5, so each is drawn a hundred times.
        const int count = 3 + draw % 3;
        const sMachinePickBonus bonus = m_session.DrawPickBonus(count);
        ASSERT_GT(bonus.nRound1, 0);
        EXPECT_EQ(g_nBonusTotal, static_cast<unsigned long long>(bonus.nRound1 + bonus.nRound2));
        // The prize is held from the moment it is drawn, before the player has picked anything.
        EXPECT_EQ(MoneyHeldAward(MONEY_PICK_BONUS), PickBonusAwardCredits(g_nBonusTotal));
        if (bonus.nRounds == 2) {
            ++twoRounds;
            EXPECT_EQ(bonus.nPicks, kMachinePickPositions);
            EXPECT_GE(bonus.nAmounts[kMachinePickPositions - 1], bonus.nHighest)
                << "the twelfth tap, the largest";
            // Compared strictly, so no other pot may equal the last one. An equal pot would leave
            // the largest prize in two places.
            for (int i = 0; i < kMachinePickPositions - 1; ++i)
                EXPECT_LT(bonus.nAmounts[i], bonus.nAmounts[kMachinePickPositions - 1]) << "unique: " << i;
        }
        int sum = 0;
        // In a round that ends the bonus only the first nPicks pots are opened and count. When a
        // second round follows, all of them are opened and all are summed.
        for (int i = 0; i < kMachinePickPositions && (bonus.nRounds == 2 || i < bonus.nPicks); ++i)
            sum += bonus.nAmounts[i];
        EXPECT_EQ(sum, bonus.nRound1) << "the pots of the first round sum to its prize";
        // Releases the prize, so that the amount held after the next draw is that draw's alone.
        MoneyReleaseHeldAwards();
    }
    // Makes sure the checks for two rounds above have run at least once among the 300 draws.
    EXPECT_GT(twoRounds, 0);
}

TEST_F(MachineSessionTest, TakingThePickBonusMakesItTheSpinsWinFromItsSource) {
    for (bool freeSpin : {false, true}) {
        SCOPED_TRACE(freeSpin ? "on a free spin" : "on a paid spin");
        MoneyClearPendingWin();
        MoneyResetMeters();
        // The multiplier is set before the draw, as it would stand during a free spin.
        g_nRespinMultiplier = freeSpin ? 3 : 1;
        m_session.DrawPickBonus(3);
        // Read before the prize is taken, because taking it empties the held amount. What was held
        // is paid unchanged: the free-spin multiplier of 3 is not applied at this step.
        const unsigned long long held = MoneyHeldAward(MONEY_PICK_BONUS);
        EXPECT_EQ(m_session.TakePickBonus(freeSpin), held);
        EXPECT_EQ(MoneyHeldAward(MONEY_PICK_BONUS), 0u);
        EXPECT_EQ(g_nGameWin, held);
        // The amount is the same in both passes; the kind of spin only chooses the source it is
        // booked under.
        EXPECT_EQ(g_dwGameStats.nPending[freeSpin ? MONEY_FREE_SPINS : MONEY_PICK_BONUS], held);
    }
}

TEST_F(MachineSessionTest, ABonusRunOpensThePickBonusUnlessAScatterPays) {
    Spin({7, 42, 8, 12, 23});  // line 1 three BONUS
    // Pay is called once more here for its return value, which Spin does not pass on.
    EXPECT_TRUE(m_session.Pay(false).bPickBonus);
    EXPECT_GT(g_nBonusWinCount, 0);
    Spin(kFivePipesFourPipes);
    // A plain line win pays without opening the bonus, so a win alone is not enough.
    EXPECT_FALSE(m_session.Pay(false).bPickBonus);
}

}  // namespace

namespace {

TEST_F(MachineSessionTest, LosingSpinsGatherTheirBetsAndDueAFeatureAfterFourToEight) {
    g_bEnableFeatures = true;
    g_nNoWinCount = 0;
    unsigned long long value = 0;
    // The number needed is 4 plus the draw, and it is drawn anew at each losing spin, so the draw
    // can decide at the fourth loss that four are enough.
    g_draws = {4, 4, 4, 4};  // a row of 4 + 4 = 8 needed each time
    for (int spin = 1; spin <= 3; ++spin) EXPECT_FALSE(m_session.LosingSpin(value)) << spin;
    g_draws = {0};  // 4 needed: the fourth losing spin is enough
    EXPECT_TRUE(m_session.LosingSpin(value));
    // The bets of all four spins are in the value, also those of the three that brought no
    // feature: 4 x 3,000 = 12,000.
    EXPECT_EQ(value, 4 * g_nCreditsBet);
    g_bEnableFeatures = false;
    EXPECT_FALSE(m_session.LosingSpin(value));
    EXPECT_EQ(value, 4 * g_nCreditsBet) << "features off: nothing gathered";
}

// The experience is worked out from a sixth of the gathered bets and split over the symbols, and
// nExperience is the amount on each. For 30,000 the sixth is 5,000, or 2 x 2,500; for 63,000 it is
// 10,500, or 3 x 3,500. The draws 999 and 1000 stand on either side of the edge where experience
// gives way to no feature.
TEST_F(MachineSessionTest, TheFeatureDrawGivesExperienceOrJackpotPieces) {
    struct Case {
        unsigned long long value;
        unsigned long draw;
        int type, count;
        unsigned long long experience;
    } cases[] = {
        {599, 0, MACHINE_FEATURE_NONE, 0, 0},              // a sixth below 1.00: nothing
        {5994, 999, MACHINE_FEATURE_EXPERIENCE, 1, 1000},  // 9.99 a sixth, rounded up to 10.00
        {30000, 0, MACHINE_FEATURE_EXPERIENCE, 2, 2500},   // 5,000 a sixth: a twelfth on two
        {63000, 0, MACHINE_FEATURE_EXPERIENCE, 3, 3500},   // 10,500 a sixth: an eighteenth on three
        {63000, 1000, MACHINE_FEATURE_NONE, 0, 0},         // the two draws that never run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.draw);
        // A variable of its own, since DrawFeature works on the value it is handed and the table
        // entry should stay as written.
        unsigned long long value = c.value;
        g_draws = {c.draw};
        const sMachineFeature feature = m_session.DrawFeature(value);
        EXPECT_EQ(feature.nType, c.type);
        EXPECT_EQ(feature.nCount, c.count);
        EXPECT_EQ(feature.nExperience, c.experience);
        // The count of losing spins is 0 after every draw, also when no feature came of it, so the
        // wait begins again.
        EXPECT_EQ(g_nNoWinCount, 0);
    }
}

TEST_F(MachineSessionTest, TwentyJackpotPiecesPayOnePercentOfTheBetsSinceTheLast) {
    // Pieces and bets are kept for each denomination but summed for the jackpot, so all of them
    // have to be zero before the test sets its own.
    for (int i = 0; i < kNumDenoms; ++i) {
        g_nBigWinCount[i] = 0;
        g_nBigWins[i] = 0;
    }
    // The player is at denomination 2 while the 18 earlier pieces lie at 0, which shows that
    // pieces gathered at different bets count together.
    g_nDenomIndex = 2;
    g_nBigWins[0] = 400000;
    g_nBigWins[2] = 600000;
    g_nBigWinCount[0] = 18;
    unsigned long long value = 0;
    // 18 pieces and three more would make 21, so the draw is cut to 2 and the set ends at exactly
    // twenty.
    g_draws = {1300, 95};  // the big win, three pieces drawn: only the two that make twenty count
    const sMachineFeature feature = m_session.DrawFeature(value);
    EXPECT_EQ(feature.nType, MACHINE_FEATURE_BIG_WIN);
    EXPECT_EQ(feature.nCount, 2);
    // The bets of both denominations count: 400,000 + 600,000 = 1,000,000, of which one percent is
    // 10,000, or 100.00.
    EXPECT_EQ(m_session.PayJackpot(), 10000u);
    EXPECT_EQ(g_dwGameStats.nPending[MONEY_JACKPOT], 10000u);
    // Paying clears the set, so a second call cannot pay for the same pieces.
    EXPECT_EQ(m_session.PayJackpot(), 0u) << "the pieces start again";
}

}  // namespace

namespace {

TEST_F(MachineSessionTest, TheDoubleUpDealsFourAcesAndSettlesOnce) {
    g_draws = {1, 0, 3, 2};
    // One place more than there are picks: place 0 holds the card back and the four after it hold
    // one ace of each suit.
    int cards[kDoubleUpPicks + 1];
    m_session.DealDoubleUp(cards);
    const int dealt[] = {DOUBLE_UP_CARD_BACK, DOUBLE_UP_CARD_HEARTS, DOUBLE_UP_CARD_SPADES,
                         DOUBLE_UP_CARD_CLUBS, DOUBLE_UP_CARD_DIAMONDS};
    for (int i = 0; i <= kDoubleUpPicks; ++i) EXPECT_EQ(cards[i], dealt[i]) << i;
    // A right colour doubles the stake and a right suit makes it four times as large, while a
    // wrong guess leaves nothing: 500 becomes 1,000, 2,000 or 0.
    EXPECT_EQ(DoubleUpStakeAfter(DOUBLE_UP_TAG_RED, DOUBLE_UP_CARD_HEARTS, 500), 1000u);
    EXPECT_EQ(DoubleUpStakeAfter(DOUBLE_UP_TAG_CLUB, DOUBLE_UP_CARD_CLUBS, 500), 2000u);
    EXPECT_EQ(DoubleUpStakeAfter(DOUBLE_UP_TAG_BLACK, DOUBLE_UP_CARD_HEARTS, 500), 0u);

    struct Case {
        unsigned long long stake;
        unsigned long long in, out;
    } cases[] = {{500, 0, 0}, {2000, 1500, 0}, {0, 0, 500}};  // collected at once, won, lost
    // The 500 won by the spin counts as already paid, so settling moves only the difference: a
    // stake of 2,000 brings in 1,500, a lost one takes 500 out, and collecting at once moves
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stake " << c.stake);
        MoneyResetMeters();
        // Read again for each case, because the cases before it have changed the balance.
        const unsigned long long balance = MoneyBalance();
        EXPECT_EQ(m_session.SettleDoubleUp(500, c.stake), c.stake);
        EXPECT_EQ(g_dwGameStats.nIn[MONEY_DOUBLE_UP], c.in);
        EXPECT_EQ(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS], c.out);
        EXPECT_EQ(MoneyBalance(), balance + c.in - c.out);
    }
}

}  // namespace

// ---- Experience, boosters, the level-up and its wheel ------------------------------------------------

namespace {

// The bet of 15 x 200 gives 3,000, doubled by the experience booster or tripled by the special
// multiplier. The booster's experience is the whole 6,000 it was earned with, not just the extra
// 3,000. A double-winnings booster reports 0 even when the special multiplier raises the amount.
TEST_F(MachineSessionTest, ASpinsExperienceIsItsBetTimesTheBoosterAndSpecialMultipliers) {
    struct Case {
        const char* what;
        int boosterType, experienceMultiplier, special;
        bool freeSpin;
        unsigned long long added, boosterExperience;
    } cases[] = {
        {"no booster", -1, 1, 1, false, 3000, 0},
        {"double experience", 1, 2, 1, false, 6000, 6000},
        {"double winnings, special experience x3", 0, 1, 3, false, 9000, 0},
        {"a free spin earns none", 1, 2, 1, true, 0, 0},
        {"the free-spins booster earns none", 2, 1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Started from zero in each case, so the total equals what was added. Experience is in
        // hundredths of a point, so the largest amount here is 90 points, far below the 1,000 of
        // level 2.
        g_nExperience = 0;
        g_eActiveBoosterType = c.boosterType;
        g_nActiveWandSpinsLeft = c.boosterType < 0 ? 0 : 5;  // the booster goes on
        g_nExperienceMultiplier = c.experienceMultiplier;
        g_nSpecialXPMult = c.special;
        const sMachineExperience xp = m_session.AddSpinExperience(c.freeSpin);
        EXPECT_EQ(xp.nAdded, c.added);
        EXPECT_EQ(g_nExperience, c.added);
        EXPECT_EQ(xp.nBoosterExperience, c.boosterExperience);
        EXPECT_EQ(xp.nBoosterType, c.boosterType);
        EXPECT_FALSE(xp.bLevelUp);
        EXPECT_FALSE(xp.bBoosterEnded);
    }
}

// In the second case 99,999 + 3,000 = 102,999, which passes the 100,000 of level 2 by one ordinary
// spin. The third adds 400,000, or 4,000 points, and goes from level 1 to 4 in a single call.
TEST_F(MachineSessionTest, ALevelUpIsSeenAcrossOneOrSeveralLevelsAndSetsTheNewLimits) {
    struct Case {
        const char* what;
        unsigned long long experience, bet;
        int before, after;
        int maxLines, maxDenom;  // the limits afterwards (15 and 1 stay without a level-up)
    } cases[] = {
        {"short of level 2", 0, 3000, 1, 1, 15, 1},
        {"a hundredth short of level 2", 100 * 1000 - 1, 3000, 1, 2, 20, 1},
        {"4,000 points at once: levels 2, 3 and 4", 0, 400000, 1, 4, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_nExperience = c.experience;
        g_nCreditsBet = c.bet;
        // Put back for each case, because a level-up raises them and the first check would
        // otherwise depend on the order of the table.
        g_nLevelMaxLines = 15;
        g_nLevelMaxDenomIndex = 1;
        const sMachineExperience xp = m_session.AddSpinExperience(false);
        EXPECT_EQ(xp.nLevelBefore, c.before);
        EXPECT_EQ(xp.nLevelAfter, c.after);
        // Several levels gained at once are reported by one flag, so a caller has to look at both
        // levels to know how many there were.
        EXPECT_EQ(xp.bLevelUp, c.after != c.before);
        EXPECT_EQ(GetLevel(), c.after);
        EXPECT_EQ(g_nLevelMaxLines, c.maxLines);
        EXPECT_EQ(g_nLevelMaxDenomIndex, c.maxDenom);
    }
}

TEST_F(MachineSessionTest, TheExperienceFeaturesLevelUpShowsAtTheSpinsEndEvenOnAFreeSpin) {
    // Each feature adds 40 x 2 = 80. The first brings 99,900 to 99,980, still short; the second
    // reaches 100,060 and so level 2.
    g_nExperience = 100 * 1000 - 100;  // a point short of level 2
    g_nExperienceMultiplier = 2;
    EXPECT_EQ(m_session.AddFeatureExperience(40), 80u);
    EXPECT_FALSE(m_session.LevelUpPending());
    EXPECT_EQ(m_session.AddFeatureExperience(40), 80u);
    EXPECT_TRUE(m_session.LevelUpPending());
    const sMachineExperience xp = m_session.AddSpinExperience(true);
    EXPECT_EQ(xp.nAdded, 0u);
    // The experience was already in the total, so the levels before and after this spin are the
    // same. Comparing them would miss the level-up, which is why the session remembers it until
    // the spin's end.
    EXPECT_EQ(xp.nLevelBefore, 2);
    EXPECT_TRUE(xp.bLevelUp) << "the level the feature reached";
    EXPECT_EQ(g_nLevelMaxLines, 20);
    EXPECT_FALSE(m_session.LevelUpPending());
    // The first call uses up the remembered level-up; a second report would show the same level
    // twice.
    EXPECT_FALSE(m_session.AddSpinExperience(true).bLevelUp) << "shown once";
}

TEST_F(MachineSessionTest, TheHighestLevelKeepsItsExperience) {
    // One hundredth short of the step beyond the highest level, so any bet would cross it. The
    // total is set back to where the highest level begins, and no level-up is reported, since
    // there is no further level to show.
    g_nExperience = 100 * GetExperienceForLevel(kMaxLevel + 1) - 1;
    const sMachineExperience xp = m_session.AddSpinExperience(false);
    EXPECT_EQ(g_nExperience, 100 * GetExperienceForLevel(kMaxLevel));
    EXPECT_TRUE(g_bReachedMaxLevel);
    EXPECT_EQ(xp.nLevelAfter, kMaxLevel);
    EXPECT_FALSE(xp.bLevelUp);
}

// Each pass follows the order of a spin: the booster's count goes down first, the win is finished
// next, and the experience comes last and ends the booster. The last spin is therefore still
// doubled although its count already shows 0 left.
TEST_F(MachineSessionTest, ABoosterCountsItsPaidSpinsAndEndsAfterTheLast) {
    struct Case {
        int ability, spins, winMultiplier, experienceMultiplier;
    } cases[] = {{MACHINE_BOOSTER_WINS, 10, 2, 1}, {MACHINE_BOOSTER_EXPERIENCE, 15, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ability " << c.ability);
        // Two are owned so that one remains after the start, which shows that a booster is taken
        // from the stock once and not at every spin.
        g_nNumWandsOwned = 2;
        const sMachineBooster booster = m_session.StartBooster(c.ability, 1);
        ASSERT_TRUE(booster.bStarted);
        EXPECT_EQ(booster.nSpins, c.spins);
        EXPECT_EQ(g_nNumWandsOwned, 1);
        for (int spin = 1; spin <= c.spins; ++spin) {
            SCOPED_TRACE(testing::Message() << "spin " << spin);
            const sMachineBoosterSpin counted = m_session.CountBoosterSpin(false);
            EXPECT_TRUE(counted.bRunning);
            EXPECT_EQ(counted.nLeft, c.spins - spin);
            EXPECT_EQ(counted.bLast, spin == c.spins);
            EXPECT_EQ(g_nWinMultiplier, c.winMultiplier);
            EXPECT_EQ(g_nExperienceMultiplier, c.experienceMultiplier);
            g_nGameWin = 700;
            // The booster's win is the whole doubled win of the spin, not the half it added. Under
            // the experience booster it is 0.
            EXPECT_EQ(m_session.FinishSpin().nBoosterWin, c.ability == MACHINE_BOOSTER_WINS ? 700u : 0u);
            g_nGameWin = 0;
            // One free spin is put in after the third paid one, where 7 of 10 or 12 of 15 are
            // left. It must neither lower the count nor end the booster.
            if (spin == 3) {
                const sMachineBoosterSpin free = m_session.CountBoosterSpin(true);
                EXPECT_EQ(free.nLeft, c.spins - 3) << "a free spin does not use it up";
                EXPECT_FALSE(m_session.AddSpinExperience(true).bBoosterEnded);
            }
            EXPECT_EQ(m_session.AddSpinExperience(false).bBoosterEnded, spin == c.spins);
        }
        // The end of the booster puts both multipliers back to 1 as well. If one stayed at 2,
        // later spins would go on being doubled.
        EXPECT_EQ(g_eActiveBoosterType, MACHINE_BOOSTER_NONE);
        EXPECT_EQ(g_nWinMultiplier, 1);
        EXPECT_EQ(g_nExperienceMultiplier, 1);
        EXPECT_FALSE(m_session.CountBoosterSpin(false).bRunning);
    }
}

TEST_F(MachineSessionTest, EnteringTheMachineRestoresTheLevelsLimitsAndARunningBooster) {
    // A level-1 player whose saved bet index is above the level's limit.
    g_nExperience = 0;
    g_nDenomIndex = 5;
    // The line limit is the smaller of the level's 15 and the machine's 12. The bet index saved as
    // 5 is brought down to the level's limit, so the player cannot go on with a bet the level does
    // not allow.
    EXPECT_EQ(m_session.EnterLevel(12), 1);
    EXPECT_EQ(g_nLevelMaxLines, 12) << "never more lines than the machine has";
    EXPECT_EQ(g_nDenomIndex, g_nLevelMaxDenomIndex);

    struct Case {
        int type;
        int respinMultiplier;
        bool wins, experience;
    } cases[] = {
        {MACHINE_BOOSTER_NONE, 1, false, false},       {MACHINE_BOOSTER_WINS, 1, true, false},
        {MACHINE_BOOSTER_WINS, 3, true, false},        {MACHINE_BOOSTER_EXPERIENCE, 1, false, true},
        {MACHINE_BOOSTER_EXPERIENCE, 3, false, false},  // a free-spin run shows its multiplier instead
        {MACHINE_BOOSTER_FREE_SPINS, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "booster " << c.type << " free-spin multiplier " << c.respinMultiplier);
        g_eActiveBoosterType = c.type;
        g_nRespinMultiplier = c.respinMultiplier;
        // Both multipliers begin at 1 in each case, so a 2 afterwards can only come from
        // ResumeBooster.
        g_nWinMultiplier = 1;
        g_nExperienceMultiplier = 1;
        const sMachineBoosterResume resume = m_session.ResumeBooster();
        EXPECT_EQ(resume.nType, c.type);
        EXPECT_EQ(resume.bWinsDoubled, c.wins);
        EXPECT_EQ(resume.bExperienceDoubled, c.experience);
        EXPECT_EQ(g_nWinMultiplier, c.wins ? 2 : 1);
        EXPECT_EQ(g_nExperienceMultiplier, c.experience ? 2 : 1);
    }
}

TEST_F(MachineSessionTest, TheFreeSpinsBoosterIsOfferedFromLevelTenAtItsFixedBet) {
    EXPECT_FALSE(m_session.StartBooster(MACHINE_BOOSTER_WINS, 1).bStarted) << "none owned";
    g_nNumWandsOwned = 1;
    // Level 9 is one short of the level needed, and the same call succeeds below with level 10.
    EXPECT_FALSE(m_session.StartBooster(MACHINE_BOOSTER_FREE_SPINS, 9).bStarted);
    EXPECT_FALSE(m_session.StartBooster(-1, 9).bStarted) << "the popup closed without a choice";
    // The two refusals above cost nothing: the single booster is still there for the start that
    // succeeds.
    EXPECT_EQ(g_nNumWandsOwned, 1);
    g_nLevelMaxLines = 40;
    const sMachineBooster booster = m_session.StartBooster(MACHINE_BOOSTER_FREE_SPINS, 10);
    ASSERT_TRUE(booster.bStarted);
    EXPECT_EQ(booster.nSpins, 10);
    // The start replaces the player's own choice of lines and bet: all 40 lines the level allows,
    // at 500 a line, make a bet of 20,000.
    EXPECT_EQ(g_nNumLines, 40);
    EXPECT_EQ(g_nDenomIndex, kFreeSpinsBoosterDenom);
    EXPECT_EQ(g_nCreditsBet, 40u * 500u);
    const unsigned long long balance = MoneyBalance();
    // The bet is free whatever amount is asked for, and the balance stays as it was.
    EXPECT_EQ(m_session.PlaceBet(0), MACHINE_BET_FREE);
    EXPECT_EQ(MoneyBalance(), balance);
}

// The limits are compared between the level reached and the one below it. Level 22 follows level 4
// in this table and still raises nothing, so the limits left by the case before play no part.
TEST_F(MachineSessionTest, ALevelUpAwardsABoosterWhenItRaisesALimitOrByTheLevelsLength) {
    struct Case {
        int level;
        bool atTheTop;
        bool booster, lines, bet;
    } cases[] = {
        {2, false, true, true, false},     // 15 to 20 lines
        {3, false, true, false, true},     // bet index 1 to 2
        {4, false, true, false, false},    // below level 20 always
        {22, false, false, false, false},  // nothing rises and the level is short
        {23, false, true, false, true},    // the bet limit rises
        {23, true, false, false, false},   // at the top level only the level's length counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.atTheTop ? " at the top" : ""));
        // At the top, level 23 gets nothing for its higher bet limit, and its length gives none
        // either: it is short and 23 is not a multiple of 3.
        g_bReachedMaxLevel = c.atTheTop;
        g_nNumWandsOwned = 0;
        g_dwGameStats.nBoostersAwarded = 0;
        const sMachineLevelUp up = m_session.LevelUp(c.level);
        EXPECT_EQ(up.bBooster, c.booster);
        EXPECT_EQ(up.bLinesRaised, c.lines);
        EXPECT_EQ(up.bBetRaised, c.bet);
        EXPECT_EQ(g_nNumWandsOwned, c.booster ? 1 : 0);
        EXPECT_EQ(g_dwGameStats.nBoostersAwarded, c.booster ? 1u : 0u);
        EXPECT_TRUE(up.wheel.bDrawn) << "every level-up ends with the wheel";
        // The wheel's prize is already drawn and held when LevelUp returns, so a caller must
        // settle or close it.
        EXPECT_EQ(MoneyHeldAward(MONEY_LEVEL_WHEEL), up.wheel.nCredits);
        // Drops the held prize, so that the next case finds only its own.
        m_session.CloseWheelPrize();
    }
}

// The multiplier in these cases is 1 plus a tenth of the level: 1.1 at level 1, 1.5 at level 5 and
// 3.5 at level 25. So 5,000 pays 5,500, 10,000 pays 15,000 and 200,000 pays 700,000.
TEST_F(MachineSessionTest, TheWheelsPrizeIsDrawnOverTheTableAndPaidTimesTheLevelMultiplier) {
    struct Case {
        unsigned long draw;
        int level;
        int target;
        unsigned long long prize, credits;
    } cases[] = {
        {0, 1, 16, 5000, 5500},          // entry 0, 50 coins, position 5
        {16, 1, 16, 5000, 5500},         // entry 1: every 50 stops at the first 50's position
        {64, 5, 20, 10000, 15000},       // entry 4, 100 coins at 1.5 times
        {1751, 25, 21, 200000, 700000},  // entry 19, 2000 coins: past the last segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw);
        g_draws = {c.draw};
        g_asked.clear();
        const sMachineWheelPrize prize = m_session.DrawWheelPrize(c.level);
        // One draw over the table's total weight decides both the prize and where the wheel stops,
        // so the two cannot disagree.
        EXPECT_EQ(g_asked, std::vector<unsigned long>{kBonusWheelTotalWeight});
        EXPECT_EQ(prize.nTarget, c.target);
        EXPECT_EQ(prize.nPrize, c.prize);
        EXPECT_EQ(prize.nCredits, c.credits);
        m_session.CloseWheelPrize();
    }
}

TEST_F(MachineSessionTest, TheWheelsPrizeIsHeldUntilCountedAndCreditedOnce) {
    const unsigned long long balance = MoneyBalance();
    g_draws = {64};
    const unsigned long long owed = m_session.DrawWheelPrize(5).nCredits;  // 150.00
    ASSERT_EQ(owed, 15000u);
    EXPECT_EQ(MoneyBalance(), balance) << "held, not yet paid";
    // The saved balance includes what is held, so a game closed while the wheel turns does not
    // lose the prize.
    EXPECT_EQ(MoneyBalanceToSave(), balance + owed) << "a save keeps it";
    // Counted part of the way, then the machine is left: the rest at once.
    EXPECT_TRUE(m_session.CreditWheelPrize(6000));
    EXPECT_EQ(MoneyHeldAward(MONEY_LEVEL_WHEEL), owed - 6000);
    // Returns only what was still owed, not the whole prize, and the prize is no longer drawn
    // afterwards. That makes a second call harmless.
    EXPECT_EQ(m_session.SettleWheelPrize(), owed - 6000);
    EXPECT_FALSE(m_session.WheelPrize().bDrawn);
    EXPECT_EQ(m_session.SettleWheelPrize(), 0u) << "once";
    EXPECT_EQ(MoneyBalance(), balance + owed);
    EXPECT_EQ(MoneyBalanceToSave(), balance + owed);
    // The part and the rest are booked under the same source, so the meter shows the full 15,000.
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], owed);
    EXPECT_EQ(g_nGameWin, 0u) << "not the spin's win";
    EXPECT_TRUE(MoneyIsBalanced());

    // A round that is not shown pays nothing.
    m_session.DrawWheelPrize(5);
    m_session.CloseWheelPrize();
    EXPECT_EQ(m_session.SettleWheelPrize(), 0u);
    EXPECT_EQ(MoneyBalanceToSave(), balance + owed);
}

// How many spins at the level's highest total bet a level takes decides, past level 19.
TEST(ShouldAwardBoosterTest, LevelsBelowTwentyAndLongLevelsAwardOthersByTheirLength) {
    // The cases are chosen to tell the rules apart. 28 is even but gets nothing, since below 20
    // spins only multiples of 3 count. 794 is even and no multiple of 3, so its award shows the
    // other rule at work. The number of spins is rounded down: 80,000 / 12,500 = 6.4 gives 6.
    struct Case {
        int level;
        bool award;
    } cases[] = {
        {1, true},
        {9, true},
        {19, true},  // below 20 always
        // 80,000 points at the level's top bet: 20 at 150.00 x 50 takes 10 spins, 21 and 22 at
        // 200.00 x 50 take 8, 23 and 24 at 250.00 x 50 take 6, 27 and 28 at 1,000.00 x 50 take 1.
        // Fewer than 20 spins: the multiples of 3 award.
        {20, false},
        {21, true},
        {22, false},
        {23, false},
        {24, true},
        {27, true},
        {28, false},
        // From level 29 each level takes 2,500 points more: 393 and 394 take 19 spins, 395 and 396
        // take 20 (the even ones award), 793 and 794 take 39, 795 takes 40 (all award from here).
        {393, true},
        {394, false},
        {395, false},
        {396, true},
        {793, false},
        {794, true},
        {795, true},
        // From level 997 every level takes 50 spins, and more past 8000.
        {996, true},
        {997, true},
        {4001, true},
        {8000, true},
        {8001, true},
        {8999, true},
        {9000, true},
    };
    // The rule depends on the level alone and is called without a session, so this test needs
    // neither the fixture nor its global state.
    for (const Case& c : cases)
        EXPECT_EQ(CMachineSession::ShouldAwardBooster(c.level), c.award) << "level " << c.level;
}

}  // namespace
