// The clock every stored time goes by: which answers of the time service it takes, and what a stamp
// ahead of the confirmed time becomes.
#include <gtest/gtest.h>

#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/StateClock.h"
#include "moblib/services/MobSettings.h"

namespace {

constexpr unsigned long long kDevice = 1800000000ULL;  // the device's clock in these tests
constexpr unsigned long long kDay = 86400ULL;
constexpr unsigned long long kWindow = kClockTrustWindowDefault;

class StateClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMobServerTime::getInstance()->setTime(0, 0, 0.0f);  // no answer yet in this run
        StateClockUnconfirm();
    }
    void TearDown() override {
        MobSettings::ClearOverrides();
        CMobServerTime::getInstance()->setTime(0, 0, 0.0f);
        StateClockUnconfirm();
    }
};

TEST_F(StateClockTest, AnAnswerFarAheadOfTheExpectedTimeIsNotTaken) {
    struct Case {
        const char* what;
        unsigned long long answer;
        bool taken;
    } cases[] = {
        {"the device's time", kDevice, true},
        {"a week behind", kDevice - 7 * kDay, true},
        {"long ago", 1456790400ULL, true},
        {"the window ahead", kDevice + kWindow, true},
        {"a second past the window", kDevice + kWindow + 1, false},
        {"a year ahead", kDevice + 365 * kDay, false},
        {"the year 2999", 32472144000ULL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMobServerTime::getInstance()->setTime(0, 780, 0.0f);  // played 780 s, no answer taken yet
        StateClockUnconfirm();
        EXPECT_EQ(StateClockServerAnswer(c.answer, kDevice), c.taken);
        EXPECT_EQ(StateClockConfirmed(), c.taken);
        EXPECT_EQ(GetTimeInSeconds(), c.taken ? c.answer : 780u) << "a refused answer leaves the clock alone";
        EXPECT_EQ(StateClockToday(), c.taken ? c.answer / kDay : 0u);
    }

    // After an answer the game clock itself is expected: a device clock set back does not make the
    // next answer, which follows the game clock, look far ahead.
    ASSERT_TRUE(StateClockServerAnswer(kDevice + kDay, kDevice + kDay));
    EXPECT_TRUE(StateClockServerAnswer(kDevice + kDay + kWindow, kDevice - 30 * kDay));
    EXPECT_FALSE(StateClockServerAnswer(kDevice + kDay + 2 * kWindow + 1, kDevice - 30 * kDay));

    // The window is a setting.
    MobSettings::Set(kClockTrustWindowKey, "60");
    CMobServerTime::getInstance()->setTime(0, 0, 0.0f);
    EXPECT_TRUE(StateClockServerAnswer(kDevice + 60, kDevice));
    CMobServerTime::getInstance()->setTime(0, 0, 0.0f);
    EXPECT_FALSE(StateClockServerAnswer(kDevice + 61, kDevice));
}

TEST_F(StateClockTest, AnAnswerBringsStampsAheadOfItBackByWhatTheyMean) {
    const unsigned long long future = kDevice + 365 * kDay;  // stored from an answer a year ahead
    const unsigned long long past = kDevice - 100;
    // Waits start again now; checks and reminders are due; days become today. Stamps behind the
    // answer stay as they are.
    struct Case {
        const char* name;
        unsigned long long* stamp;
        unsigned long long ahead;  // what a stamp ahead becomes
    } cases[] = {
        {"coin bonus", &g_dwBonusCreditTime, kDevice},
        {"daily wheel", &g_dwLastDailySpinTime, kDevice},
        {"machine's day of spins", &g_dwDailySpinTime, kDevice},
        {"timed sale", &g_dwTimedSaleTimer, kDevice},
        {"status and update check", &g_dwCheckForUpdateTime, 0},
        {"store sale popup", &g_dwStoreSalePopupTime, 0},
        {"rate nag", &g_dwRatePopupTime, 0},
        {"share nag", &g_dwSharePopupTime, 0},
        {"store nag", &g_dwStorePopupTime, 0},
        {"self-promotion nag", &g_dwSelfPromoPopupTime, 0},
        {"first-time sale", &g_dwFirstTimeSaleTime, 0},
        {"last-chance sale", &g_dwShowLastChanceSaleTimer, 0},
        {"streak day", &g_dwLastConsecutiveDay, kDevice / kDay},
        {"timed sale day", &g_dwTimedSaleDay, kDevice / kDay},
        {"free coins day", &g_dwFreeCoinDay, kDevice / kDay},
        {"day seen last", &g_dwCurrentDay, kDevice / kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isDay = c.ahead == kDevice / kDay;
        *c.stamp = isDay ? future / kDay : future;
        CMobServerTime::getInstance()->setTime(0, 0, 0.0f);
        ASSERT_TRUE(StateClockServerAnswer(kDevice, kDevice));
        EXPECT_EQ(*c.stamp, c.ahead);
        const unsigned long long behind = isDay ? past / kDay : past;
        *c.stamp = behind;
        ASSERT_TRUE(StateClockServerAnswer(kDevice, kDevice));
        EXPECT_EQ(*c.stamp, behind);
        *c.stamp = 0;
    }
}

TEST_F(StateClockTest, WaitsAndChecksReadAStampAheadOfNowAsStartedAgainAndAsDue) {
    CMobServerTime::getInstance()->setTime(kDevice, 0, 0.0f);
    struct Case {
        long long stamp;  // relative to now
        unsigned long long waited;
        long long stampAfter;
        bool dueAfterAnHour;
    } cases[] = {
        {-3600, 3600, -3600, true},
        {-3599, 3599, -3599, false},
        {0, 0, 0, false},
        {1, 0, 0, true},  // ahead: the wait restarts at now, the check is due
        {400 * static_cast<long long>(kDay), 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        const unsigned long long stamp =
            static_cast<unsigned long long>(static_cast<long long>(kDevice) + c.stamp);
        EXPECT_EQ(StateClockCheckDue(stamp, 3600), c.dueAfterAnHour);
        unsigned long long wait = stamp;
        EXPECT_EQ(StateClockWaited(wait), c.waited);
        EXPECT_EQ(wait, static_cast<unsigned long long>(static_cast<long long>(kDevice) + c.stampAfter));
    }
}

}  // namespace
