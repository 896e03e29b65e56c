// A credit that would wrap the balance is refused where the player collects it: the lobby's coin bonus
// collected at a balance just below the largest one leaves the balance, the meters and the saved file
// whole, and a bonus that fits exactly is still paid.
#include <gtest/gtest.h>

#include <limits>

#include "data/state/Money.h"
#include "tests/lobby/MenuTestSupport.h"
#include "tests/support/ProcessTestSupport.h"

namespace {

using namespace menutest;

constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();

class MoneyOverflowTest : public MenuTest {
protected:
    // Plays into the idle lobby with the whole coin bonus (100000) waiting.
    bool IdleWithFullCoinBonus() {
        return PlayToIdle() && PlayUntil([] { return g_nBonusCredits == 100000; }, 1.5f) &&
               Menu()->GetCoinBonusButton()->isEnabled();
    }
    // The balance the state file holds, as the save tool reads it.
    unsigned long long SavedBalance() {
        const auto run =
            testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-save", {"dump", DocPath("ud.dat")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string key = " g_nCreditsAvailable ";
        const size_t at = run.out.find(key);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no balance in the state file";
            return 0;
        }
        return std::stoull(run.out.substr(at + key.size()));
    }
};

TEST_F(MoneyOverflowTest, CoinBonusThatWouldWrapTheBalanceIsRefused) {
    ASSERT_TRUE(IdleWithFullCoinBonus());
    SetBalance(kMax - 50000);
    TapAndStep(kCoinBonusButton);
    EXPECT_EQ(MoneyBalance(), kMax - 50000) << "the balance wrapped or changed";
    EXPECT_EQ(g_dwGameStats.nRefused, 100000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_COIN_BONUS], 0u);
    EXPECT_TRUE(MoneyIsBalanced());
    EXPECT_EQ(SavedBalance(), kMax - 50000) << "the save kept a wrapped balance";
    ASSERT_TRUE(PlayToIdle());
    EXPECT_EQ(MoneyBalance(), kMax - 50000);
}

TEST_F(MoneyOverflowTest, CoinBonusThatReachesTheLargestBalanceExactlyIsPaid) {
    ASSERT_TRUE(IdleWithFullCoinBonus());
    SetBalance(kMax - 100000);
    TapAndStep(kCoinBonusButton);
    EXPECT_EQ(MoneyBalance(), kMax);
    EXPECT_EQ(g_dwGameStats.nRefused, 0u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_COIN_BONUS], 100000u);
    EXPECT_TRUE(MoneyIsBalanced());
    EXPECT_EQ(SavedBalance(), kMax);
}

}  // namespace
