// The lobby and the time service: what depends on the day or the time waits for the service's answer
// and says so; an answer far ahead is not taken; stamps ahead of the confirmed time are brought back
// (a check is then due); a clock that freezes or steps back never makes the daily wheel due sooner; a
// return from the background asks the time again and the bonuses come back as soon as it answers.
#include <gtest/gtest.h>

#include <ctime>

#include "app/flow/SceneFactory.h"
#include "data/state/Money.h"
#include "data/state/Progression.h"
#include "lobby/DailySpin.h"
#include "moblib/ui/MobButton.h"
#include "tests/lobby/MenuTestSupport.h"

namespace {

using namespace menutest;
using W = CSceneDailySpin;

constexpr scenetest::DesignPoint kWheelSpinButton{512, 384};
constexpr scenetest::DesignPoint kWheelBackButton{512, 690};
constexpr const char* kNoDate = "time service unavailable";
constexpr unsigned long long kYear2999 = 32472144000ULL;  // 2999-01-01 00:00:00 UTC

class MenuClockTest : public MenuTest {
protected:
    void ReenterMenu() {
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_MENU));
        Frame();
    }
    // The start until the lobby is about to ask the time: the saved state is loaded by then, so a test
    // can set what the player brings.
    bool PlayToTheTimeCheck() { return PlayToMenu(M::STATE_CHECK_SERVER_TIME_ENTER, 40.0f); }
    bool CoinBonusEnabled() const { return Menu()->GetCoinBonusButton()->isEnabled(); }
    bool DailySpinEnabled() const { return Menu()->GetDailyBonusButton()->isEnabled(); }
    int TimeRequests() { return ServerRequests("GET /time/now.asp"); }
    // A time the service may answer for the day number `day`: noon of it.
    static unsigned long long NoonOf(unsigned long long day) { return day * 86400 + 43200; }
};

TEST_F(MenuClockTest, WithoutTheServersTimeNoDayOrTimeBonusPaysAndTheLobbySaysSo) {
    AnswerTimeText(kNoDate);
    ASSERT_TRUE(PlayToTheTimeCheck());
    // The player comes back on the device's next day, with a full coin bonus and a spin due.
    const unsigned long long today = GetCurrentDay();
    g_dwLastConsecutiveDay = today - 1;
    g_nNumConsecutiveDays = 2;
    g_dwTimedSaleDay = today - 1;
    g_dwBonusCreditTime = 0;
    g_dwLastDailySpinTime = 0;
    ASSERT_TRUE(PlayToIdle());
    Play(2.0f);
    const unsigned long long credits = MoneyBalance();
    EXPECT_FALSE(g_bServerTimeValid);
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_IDLE)) << "no reward popup";
    EXPECT_EQ(g_nLoyaltyCoinBonus, 0u);
    EXPECT_EQ(g_nNumConsecutiveDays, 2) << "the streak neither counts nor resets";
    EXPECT_EQ(g_dwLastConsecutiveDay, today - 1);
    EXPECT_EQ(g_dwTimedSaleDay, today - 1);
    EXPECT_FALSE(g_bTimedSale);
    EXPECT_FALSE(Menu()->GetTimedSaleLabel()->isVisible());
    EXPECT_FALSE(CoinBonusEnabled());
    EXPECT_FALSE(DailySpinEnabled());
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), M::kWaitingForTimeText);
    EXPECT_EQ(Text(Menu()->GetNextBonusLabel()), M::kWaitingForTimeLines);
    TapAndStep(kCoinBonusButton);
    TapAndStep(kDailyBonusButton);
    Play(1.0f);
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_IDLE));
    EXPECT_EQ(MoneyBalance(), credits);

    // The service answers (its day is the device's): the lobby asks again by itself, and the day
    // counts from the answer.
    AnswerTime(NoonOf(today));
    ASSERT_TRUE(PlayToMenu(M::STATE_REWARD_BONUS_WAIT, 12.0f));
    EXPECT_TRUE(g_bServerTimeValid);
    EXPECT_EQ(Text(Menu()->GetRewardTitleLabel()), "CONSECUTIVE DAY BONUS");
    EXPECT_EQ(Text(Menu()->GetRewardAmountLabel()), "$300.00");
    EXPECT_EQ(g_nNumConsecutiveDays, 3);
    EXPECT_EQ(g_dwLastConsecutiveDay, today);
    EXPECT_TRUE(g_bTimedSale);
    TapAndStep(kRewardButton);
    ASSERT_TRUE(PlayUntil([&] { return Menu()->GetRewardExitButton()->isVisible(); }, 10.0f));
    TapAndStep(kRewardButton);
    ASSERT_TRUE(PlayToIdle());
    ASSERT_TRUE(PlayUntil([&] { return CoinBonusEnabled() && DailySpinEnabled(); }, 1.5f));
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), "1000.00");
    EXPECT_EQ(Text(Menu()->GetNextBonusLabel()), "");
}

TEST_F(MenuClockTest, ForegroundReturnAsksTheTimeAgainAndEnablesBothBonusesWhenItAnswers) {
    ASSERT_TRUE(PlayToTheTimeCheck());
    g_dwBonusCreditTime = 0;    // full
    g_dwLastDailySpinTime = 0;  // due
    ASSERT_TRUE(PlayToIdle());
    ASSERT_TRUE(PlayUntil([&] { return CoinBonusEnabled() && DailySpinEnabled(); }, 1.5f));
    CSceneMenu* lobby = Menu();

    // A round trip with the service answering: asked once more, both come back within the refresh.
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        const int asked = TimeRequests();
        m_driver->enterBackground();
        m_driver->enterForeground();
        AnswerGameClock();
        EXPECT_TRUE(PlayUntil([&] { return TimeRequests() == asked + 1 && g_bServerTimeValid; }, 2.0f));
        EXPECT_TRUE(PlayUntil([&] { return CoinBonusEnabled() && DailySpinEnabled(); }, 1.5f));
        EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), "1000.00");
    }

    // A return whose time check fails: both grey, and the lobby says why; it keeps asking.
    AnswerTimeText(kNoDate);
    const int asked = TimeRequests();
    m_driver->enterBackground();
    m_driver->enterForeground();
    ASSERT_TRUE(PlayUntil([&] { return !CoinBonusEnabled() && !DailySpinEnabled(); }, 1.5f));
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), M::kWaitingForTimeText);
    EXPECT_EQ(Text(Menu()->GetNextBonusLabel()), M::kWaitingForTimeLines);
    Play(12.0f);
    EXPECT_GE(TimeRequests(), asked + 2) << "asked again after the failed check";
    EXPECT_FALSE(CoinBonusEnabled());

    // A later check succeeds: both come back, in the same lobby.
    AnswerGameClock();
    EXPECT_TRUE(PlayUntil([&] { return CoinBonusEnabled() && DailySpinEnabled(); }, 12.0f));
    EXPECT_EQ(Menu(), lobby);
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), "1000.00");
}

TEST_F(MenuClockTest, AnAnswerFarAheadIsNotTakenTheChecksStillRunAndNoStampMoves) {
    AnswerTimeText("2999-01-01 06:00:00");
    ASSERT_TRUE(PlayToIdle(40.0f));
    Play(2.0f);
    EXPECT_FALSE(g_bServerTimeValid);
    EXPECT_LT(GetTimeInSeconds(), 1000u) << "the clock did not move to 2999";
    EXPECT_EQ(ServerRequests("name=and_status.txt"), 1) << "the status and update checks still run";
    EXPECT_EQ(ServerRequests("name=and_update.txt"), 1);
    for (unsigned long long stamp : {g_dwCheckForUpdateTime, g_dwBonusCreditTime, g_dwLastConsecutiveDay,
                                     g_dwTimedSaleDay, g_dwStoreSalePopupTime, g_dwLastDailySpinTime})
        EXPECT_LT(stamp, 2000000000u);
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), M::kWaitingForTimeText);

    // The true time returns: taken at the next ask.
    AnswerWallClock();
    ASSERT_TRUE(PlayUntil([] { return g_bServerTimeValid; }, 12.0f));
    EXPECT_NEAR(static_cast<double>(GetTimeInSeconds()), static_cast<double>(std::time(nullptr)), 5.0);
    ASSERT_TRUE(PlayUntil([&] { return CoinBonusEnabled(); }, 1.5f));
}

TEST_F(MenuClockTest, StampsAheadOfTheConfirmedTimeAreBroughtBackAndTheChecksAreDue) {
    // What an earlier answer dated 2999 left in the saved state.
    WriteServerFile("and_status.txt", "version,1\nonline\nsale,2\n");
    ASSERT_TRUE(PlayToTheTimeCheck());
    g_dwCheckForUpdateTime = g_dwStoreSalePopupTime = g_dwRatePopupTime = kYear2999;
    g_dwBonusCreditTime = g_dwLastDailySpinTime = kYear2999;
    g_dwLastConsecutiveDay = g_dwTimedSaleDay = kYear2999 / 86400;
    g_nNumConsecutiveDays = 3;

    // The status and update checks run, and the sale popup shows.
    ASSERT_TRUE(PlayToMenu(M::STATE_DISPLAY_STORE_SALE_POPUP, 40.0f));
    EXPECT_EQ(ServerRequests("name=and_status.txt"), 1);
    EXPECT_EQ(ServerRequests("name=and_update.txt"), 1);
    const unsigned long long now = GetTimeInSeconds();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_NEAR(static_cast<double>(g_dwCheckForUpdateTime), static_cast<double>(now), 2.0);
    EXPECT_NEAR(static_cast<double>(g_dwStoreSalePopupTime), static_cast<double>(now), 2.0);
    TapAndStep(kNagCloseButton);
    ASSERT_TRUE(PlayToIdle());

    // The waits start again at the answer; the days are today; the streak keeps its count.
    const unsigned long long today = g_pAppcelerator->m_dwServerDay;
    EXPECT_LE(g_dwBonusCreditTime, now);
    EXPECT_GE(g_dwBonusCreditTime + 5, now);
    EXPECT_LE(g_dwLastDailySpinTime, now);
    EXPECT_EQ(g_dwLastConsecutiveDay, today);
    EXPECT_EQ(g_dwTimedSaleDay, today);
    EXPECT_EQ(g_nNumConsecutiveDays, 3);
    EXPECT_FALSE(DailySpinEnabled()) << "the wheel's wait started again";

    // The coin bonus grows again, and the rate reminder, stamped in 2999, is due.
    ASSERT_TRUE(PlayUntil([&] { return CoinBonusEnabled(); }, 5.0f));
    EXPECT_GT(g_nBonusCredits, 0u);
    EXPECT_LT(g_nBonusCredits, 1000u);
    ASSERT_TRUE(PlayUntil([&] { return Menu()->GetNagPopup() != MENU_POPUP_NONE; }, 31.0f));
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_RATE);
    TapAndStep({851, static_cast<float>(350 - 190 * 1.5f + 36)});
    ASSERT_TRUE(PlayToIdle());

    // The next day counts the streak on.
    g_pAppcelerator->m_dwServerDay = today + 1;
    ASSERT_TRUE(PlayToMenu(M::STATE_REWARD_BONUS_WAIT, 2.0f));
    EXPECT_EQ(g_nNumConsecutiveDays, 4);
    EXPECT_EQ(Text(Menu()->GetRewardAmountLabel()), "$400.00");
}

TEST_F(MenuClockTest, AFrozenOrSteppedBackServiceNeverMakesTheDailyWheelDueSooner) {
    const unsigned long long t0 = static_cast<unsigned long long>(std::time(nullptr));
    AnswerTime(t0);
    ASSERT_TRUE(PlayToIdle(40.0f));
    ASSERT_TRUE(PlayUntil([&] { return DailySpinEnabled(); }, 1.5f)) << "a first spin is due";

    // The spin, from the lobby's button to the counted prize and back.
    TapAndStep(kDailyBonusButton);
    ASSERT_TRUE(PlayUntil([&] { return IsShowing("CSceneDailySpin", W::STATE_IDLE); }, 3.0f));
    TapAndStep(kWheelSpinButton);
    ASSERT_TRUE(PlayUntil(
        [&] { return IsShowing("CSceneDailySpin", W::STATE_IDLE) && Screen<W>()->IsBackButtonEnabled(); },
        30.0f));
    const unsigned long long prize = g_dwGameStats.nIn[MONEY_DAILY_WHEEL];
    ASSERT_GT(prize, 0u);
    const unsigned long long spun = g_dwLastDailySpinTime;
    EXPECT_GE(spun, t0);
    TapAndStep(kWheelBackButton);

    struct Case {
        const char* what;
        unsigned long long answer;
        bool due;
    } cases[] = {
        {"frozen at the first answer", t0, false},
        {"an hour back", t0 - 3600, false},
        {"a minute short of four hours after the step", t0 - 3600 + 14400 - 60, false},
        {"four hours after the step", t0 - 3600 + 14400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerTime(c.answer);
        if (!IsShowing("CSceneMenu")) {
            ASSERT_TRUE(PlayUntil([&] { return IsShowing("CSceneMenu"); }, 5.0f));
        } else {
            ReenterMenu();
        }
        ASSERT_TRUE(PlayToIdle());
        Play(1.2f);
        EXPECT_EQ(DailySpinEnabled(), c.due);
        EXPECT_EQ(Text(Menu()->GetNextBonusLabel()).empty(), c.due) << Text(Menu()->GetNextBonusLabel());
        EXPECT_LE(g_dwLastDailySpinTime, GetTimeInSeconds());
    }
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_DAILY_WHEEL], prize) << "one wheel paid";
}

}  // namespace
