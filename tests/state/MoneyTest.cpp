// The money functions: the only writers of the balance, with their meters by source and the balance a
// save keeps.
#include <gtest/gtest.h>

#include "data/state/GlobalsAccess.h"
#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::StateTest;

class MoneyTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        MoneyRestoreBalance(100000);
        g_nGameWin = 0;
        MoneyResetMeters();
        MoneyReleaseHeldAwards();
    }
    void TearDown() override {
        MoneyReleaseHeldAwards();
        StateTest::TearDown();
    }
    // The balance a save of this moment writes, as a fresh start would read it.
    unsigned long long SavedBalance() {
        CSettings settings;
        EXPECT_TRUE(settings.SaveBinary("ud.dat"));
        const unsigned long long now = MoneyBalance();
        const unsigned long long win = g_nGameWin;
        MoneyRestoreBalance(0);
        EXPECT_TRUE(settings.LoadBinary("ud.dat"));
        const unsigned long long saved = MoneyBalance();
        MoneyRestoreBalance(now);
        g_nGameWin = win;
        return saved;
    }
};

TEST_F(MoneyTest, CreditsAndDebitsKeepTheMetersBalanced) {
    EXPECT_TRUE(MoneyDebitBet(150));
    EXPECT_TRUE(MoneyCredit(MONEY_COIN_BONUS, 2500));
    EXPECT_FALSE(MoneyDebit(MONEY_SUPPORT_DEBIT, 200000)) << "more than the balance";
    EXPECT_TRUE(MoneyDebit(MONEY_SUPPORT_DEBIT, 500));
    EXPECT_EQ(MoneyBalance(), 100000u - 150 + 2500 - 500);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_COIN_BONUS], 2500u);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 150u);
    EXPECT_EQ(g_dwGameStats.nPaidSpins, 1u);
    EXPECT_TRUE(MoneyIsBalanced());

    // An addition that would wrap is refused whole.
    MoneyRestoreBalance(~0ULL - 10);
    MoneyResetMeters();
    EXPECT_FALSE(MoneyCredit(MONEY_PURCHASE, 11));
    EXPECT_EQ(MoneyBalance(), ~0ULL - 10);
    EXPECT_EQ(g_dwGameStats.nRefused, 11u);
    EXPECT_TRUE(MoneyCredit(MONEY_PURCHASE, 10));
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MoneyTest, PendingWinIsCountedBySourceInSteps) {
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, 300));
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_SCATTER_WIN, 200));
    EXPECT_EQ(g_nGameWin, 500u);
    EXPECT_EQ(MoneyCountPendingWin(350), 350u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LINE_WIN], 300u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SCATTER_WIN], 50u);
    EXPECT_EQ(MoneyCountPendingWin(1000), 150u) << "never more than is pending";
    EXPECT_EQ(g_nGameWin, 0u);
    EXPECT_EQ(MoneyBalance(), 100500u);

    // A part written without a source still reaches the balance, and shows.
    g_nGameWin = 40;
    EXPECT_EQ(MoneyCountPendingWin(40), 40u);
    EXPECT_EQ(g_dwGameStats.nUntracked, 40u);
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_JACKPOT, 70));
    MoneyClearPendingWin();
    EXPECT_EQ(g_dwGameStats.nDropped, 70u);
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MoneyTest, ASaveAtAnyMomentKeepsTheBetWithItsSpinAndTheDecidedWin) {
    EXPECT_EQ(SavedBalance(), 100000u);
    ASSERT_TRUE(MoneyDebitBet(150));
    EXPECT_EQ(SavedBalance(), 100000u) << "the spin is not counted yet: the bet is not kept";
    MoneySpinStarted();
    EXPECT_EQ(SavedBalance(), 99850u);
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, 600));
    EXPECT_EQ(SavedBalance(), 100450u) << "a decided win is the player's";
    MoneyCountPendingWin(200);
    EXPECT_EQ(MoneyBalance(), 100050u);
    EXPECT_EQ(SavedBalance(), 100450u);
    MoneyCountPendingWin(400);
    EXPECT_EQ(SavedBalance(), 100450u);
    EXPECT_EQ(MoneyBalance(), 100450u);
}

TEST_F(MoneyTest, AHeldAwardIsSavedUntilItIsCreditedOrReleased) {
    MoneyHoldAward(MONEY_LEVEL_WHEEL, 5000);
    EXPECT_EQ(SavedBalance(), 105000u) << "a wheel's prize decided but not yet counted is the player's";
    ASSERT_TRUE(MoneyCreditHeldAward(MONEY_LEVEL_WHEEL, 2000));
    EXPECT_EQ(MoneyBalance(), 102000u);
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
    MoneyRestoreBalance(~0ULL - 10);
    EXPECT_FALSE(MoneyCreditHeldAward(MONEY_DAILY_WHEEL, 700));
    EXPECT_EQ(MoneyHeldAward(MONEY_DAILY_WHEEL), 700u);
    MoneyReleaseHeldAward(MONEY_DAILY_WHEEL);
    EXPECT_EQ(MoneyBalanceToSave(), ~0ULL - 10);
}

TEST_F(MoneyTest, OutsidePlayTheBalanceIsRestoredRaisedOrSetByName) {
    ASSERT_TRUE(MoneyCredit(MONEY_PURCHASE, 500));

    // Restored from where it is kept: no credit, so the meters no longer balance until they restart.
    MoneyRestoreBalance(7000);
    EXPECT_EQ(MoneyBalance(), 7000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PURCHASE], 500u);
    EXPECT_FALSE(MoneyIsBalanced());
    MoneyResetMeters();
    EXPECT_EQ(g_dwGameStats.nStartBalance, 7000u);

    // Start-up's floor raises a lower balance only.
    struct Floor {
        unsigned long long balance, floor, after;
    } floors[] = {{7000, 100000, 100000}, {250000, 100000, 250000}, {100000, 100000, 100000}, {0, 0, 0}};
    for (const Floor& f : floors) {
        MoneyRestoreBalance(f.balance);
        MoneyRaiseBalanceTo(f.floor);
        EXPECT_EQ(MoneyBalance(), f.after) << f.balance << " to the floor " << f.floor;
    }

    // The script's `set` by name: the meters restart from the balance set, and `state` reads it back.
    ASSERT_TRUE(MoneyCredit(MONEY_STREAK, 40));
    std::string why, value;
    ASSERT_TRUE(SetStateGlobalByName("g_nCreditsAvailable", "123456", &why)) << why;
    EXPECT_EQ(MoneyBalance(), 123456u);
    EXPECT_EQ(g_dwGameStats.nStartBalance, 123456u);
    EXPECT_EQ(MoneyTotalIn(), 0u);
    EXPECT_TRUE(MoneyIsBalanced());
    ASSERT_TRUE(GetStateGlobalByName("g_nCreditsAvailable", &value));
    EXPECT_EQ(value, "123456");
    for (const char* bad : {"-1", "12x", "", "18446744073709551616"}) {
        EXPECT_FALSE(SetStateGlobalByName("g_nCreditsAvailable", bad, &why)) << bad;
        EXPECT_EQ(MoneyBalance(), 123456u) << bad;
    }
    EXPECT_FALSE(SetStateGlobalByName("g_nCreditsAvailable[0]", "5", &why));
    EXPECT_NE(why.find("not an array"), std::string::npos) << why;

    // The reset to a first start's state and the built-in state both give the row's 100000.
    MoneyRestoreBalance(5);
    ResetGlobalData(false);
    EXPECT_EQ(MoneyBalance(), 100000u);
    MoneyRestoreBalance(5);
    RestoreBuiltInGlobals();
    EXPECT_EQ(MoneyBalance(), 100000u);
}

TEST_F(MoneyTest, TheStateFileRestoresTheBalanceThroughItsRecordWithoutCreditingIt) {
    MoneyRestoreBalance(98765432101ULL);
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary("ud.dat"));
    MoneyRestoreBalance(1);
    MoneyResetMeters();
    ASSERT_TRUE(settings.LoadBinary("ud.dat"));
    EXPECT_EQ(MoneyBalance(), 98765432101ULL);
    EXPECT_EQ(MoneyTotalIn(), 0u) << "a loaded balance is not a credit";
    EXPECT_EQ(g_dwGameStats.nStartBalance, 1u);
}

}  // namespace
