// The money functions: the only writers of the balance, with their meters by source and the balance a
// save keeps.
#include <gtest/gtest.h>

#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::StateTest;

// Gives each test 100000 credits, no pending win, fresh meters and no held award, so the figures
// below can be followed from that start.
class MoneyTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        g_nCreditsAvailable = 100000;
        g_nGameWin = 0;
        // Comes after the balance is written directly, so that the meters start from it and
        // MoneyIsBalanced can hold.
        MoneyResetMeters();
        MoneyReleaseHeldAwards();
    }
    void TearDown() override {
        MoneyReleaseHeldAwards();
        StateTest::TearDown();
    }
    // The balance a save of this moment writes, as a fresh start would read it.
    unsigned long long SavedBalance() {
        // The balance is set to 0 before loading, so the result has to come from the file. Loading
        // overwrites live values, so the balance and pending win are put back and a test can go on
        // counting after the call.
        CSettings settings;
        EXPECT_TRUE(settings.SaveBinary("ud.dat"));
        const unsigned long long now = g_nCreditsAvailable;
        const unsigned long long win = g_nGameWin;
        g_nCreditsAvailable = 0;
        EXPECT_TRUE(settings.LoadBinary("ud.dat"));
        const unsigned long long saved = g_nCreditsAvailable;
        g_nCreditsAvailable = now;
        g_nGameWin = win;
        return saved;
    }
};

TEST_F(MoneyTest, CreditsAndDebitsKeepTheMetersBalanced) {
    EXPECT_TRUE(MoneyDebitBet(150));
    EXPECT_TRUE(MoneyCredit(MONEY_COIN_BONUS, 2500));
    EXPECT_FALSE(MoneyDebit(MONEY_SUPPORT_DEBIT, 200000)) << "more than the balance";
    EXPECT_TRUE(MoneyDebit(MONEY_SUPPORT_DEBIT, 500));
    // The refused debit took nothing: 100000 - 150 + 2500 - 500 = 101850.
    EXPECT_EQ(g_nCreditsAvailable, 100000u - 150 + 2500 - 500);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_COIN_BONUS], 2500u);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 150u);
    EXPECT_EQ(g_dwGameStats.nPaidSpins, 1u);
    EXPECT_TRUE(MoneyIsBalanced());

    // An addition that would wrap is refused whole.
    g_nCreditsAvailable = ~0ULL - 10;
    // The balance now has room for exactly 10 more: 11 is refused and metered, while 10 brings it
    // to the largest value.
    MoneyResetMeters();
    EXPECT_FALSE(MoneyCredit(MONEY_PURCHASE, 11));
    EXPECT_EQ(g_nCreditsAvailable, ~0ULL - 10);
    EXPECT_EQ(g_dwGameStats.nRefused, 11u);
    EXPECT_TRUE(MoneyCredit(MONEY_PURCHASE, 10));
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MoneyTest, PendingWinIsCountedBySourceInSteps) {
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, 300));
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_SCATTER_WIN, 200));
    EXPECT_EQ(g_nGameWin, 500u);
    // Takes the 300 of the line win first, then 50 of the scatter win's 200, which leaves 150 for
    // the next call.
    EXPECT_EQ(MoneyCountPendingWin(350), 350u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LINE_WIN], 300u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SCATTER_WIN], 50u);
    EXPECT_EQ(MoneyCountPendingWin(1000), 150u) << "never more than is pending";
    EXPECT_EQ(g_nGameWin, 0u);
    EXPECT_EQ(g_nCreditsAvailable, 100500u);

    // A part written without a source still reaches the balance, and shows.
    g_nGameWin = 40;
    EXPECT_EQ(MoneyCountPendingWin(40), 40u);
    EXPECT_EQ(g_dwGameStats.nUntracked, 40u);
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_JACKPOT, 70));
    MoneyClearPendingWin();
    EXPECT_EQ(g_dwGameStats.nDropped, 70u);
    // Untracked and dropped wins have meters of their own, so neither the direct write of 40 nor
    // the cleared 70 upsets this check.
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MoneyTest, ASaveAtAnyMomentKeepsTheBetWithItsSpinAndTheDecidedWin) {
    EXPECT_EQ(SavedBalance(), 100000u);
    ASSERT_TRUE(MoneyDebitBet(150));
    // The live balance is 99850, but the saved one has the 150 back in it until MoneySpinStarted.
    EXPECT_EQ(SavedBalance(), 100000u) << "the spin is not counted yet: the bet is not kept";
    MoneySpinStarted();
    EXPECT_EQ(SavedBalance(), 99850u);
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, 600));
    EXPECT_EQ(SavedBalance(), 100450u) << "a decided win is the player's";
    // Moves 200 from pending to balance: 100050 plus the 400 still pending is the same 100450.
    MoneyCountPendingWin(200);
    EXPECT_EQ(g_nCreditsAvailable, 100050u);
    EXPECT_EQ(SavedBalance(), 100450u);
    MoneyCountPendingWin(400);
    EXPECT_EQ(SavedBalance(), 100450u);
    EXPECT_EQ(g_nCreditsAvailable, 100450u);
}

TEST_F(MoneyTest, AHeldAwardIsSavedUntilItIsCreditedOrReleased) {
    MoneyHoldAward(MONEY_LEVEL_WHEEL, 5000);
    EXPECT_EQ(SavedBalance(), 105000u) << "a wheel's prize decided but not yet counted is the player's";
    ASSERT_TRUE(MoneyCreditHeldAward(MONEY_LEVEL_WHEEL, 2000));
    // With 102000 in the balance and 3000 still held, the save comes to 105000.
    EXPECT_EQ(g_nCreditsAvailable, 102000u);
    EXPECT_EQ(MoneyHeldAward(MONEY_LEVEL_WHEEL), 3000u);
    EXPECT_EQ(SavedBalance(), 105000u) << "counted or not, the prize is saved once";
    ASSERT_TRUE(MoneyCreditHeldAward(MONEY_LEVEL_WHEEL, 3000));
    EXPECT_EQ(SavedBalance(), 105000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], 5000u);
    EXPECT_TRUE(MoneyIsBalanced());

    // A step beyond the held part credits all of it and leaves nothing held; a credit that would wrap
    // keeps the award held; releasing forgets it.
    MoneyHoldAward(MONEY_PICK_BONUS, 100);
    ASSERT_TRUE(MoneyCreditHeldAward(MONEY_PICK_BONUS, 150));
    EXPECT_EQ(MoneyHeldAward(MONEY_PICK_BONUS), 0u);
    MoneyHoldAward(MONEY_DAILY_WHEEL, 700);
    // Only 10 more fit, so the 700 is refused whole rather than paid in part.
    g_nCreditsAvailable = ~0ULL - 10;
    EXPECT_FALSE(MoneyCreditHeldAward(MONEY_DAILY_WHEEL, 700));
    EXPECT_EQ(MoneyHeldAward(MONEY_DAILY_WHEEL), 700u);
    MoneyReleaseHeldAward(MONEY_DAILY_WHEEL);
    EXPECT_EQ(MoneyBalanceToSave(), ~0ULL - 10);
}

}  // namespace
