// The lobby's bonuses while it idles: the consecutive-day streak, the reward popup's stepped transfer,
// the coin bonus, the timed sale clock, the next-spin countdown, the help bubbles, the ticker and the
// nag schedule; every credit through the money meters.
#include <gtest/gtest.h>

#include "data/state/Money.h"
#include "data/state/Progression.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "tests/lobby/MenuTestSupport.h"

namespace {

using namespace menutest;

class MenuBonusesTest : public MenuTest {
protected:
    // Stops the game clock's fraction at a whole second, so a few frames do not pass a second.
    void WholeSecond() {
        CMobServerTime* clock = CMobServerTime::getInstance();
        clock->setTime(clock->getTime(), 0, 0.0f);
    }
    bool RewardPopupShowing() const { return Menu() && Menu()->GetRewardPopup() != nullptr; }
    // Collects the reward on show and leaves its popup; answers the steps the transfer took.
    int CollectReward() {
        TapAndStep(kRewardButton);  // Collect
        EXPECT_EQ(Text(Menu()->GetRewardTextLabel()), "TRANSFERRING COIN BONUS");
        EXPECT_FALSE(Menu()->GetRewardCollectButton()->isVisible());
        int steps = 0;
        unsigned long long pending = g_nLoyaltyCoinBonus;
        const unsigned long long step = Menu()->GetTransferStep();
        EXPECT_TRUE(PlayUntil(
            [&] {
                if (g_nLoyaltyCoinBonus != pending) {
                    ++steps;
                    // Every step moves the step, the last one what is left.
                    EXPECT_TRUE(pending - g_nLoyaltyCoinBonus == step || g_nLoyaltyCoinBonus == 0);
                    pending = g_nLoyaltyCoinBonus;
                }
                return Menu()->GetRewardExitButton()->isVisible();
            },
            10.0f));
        EXPECT_EQ(g_nLoyaltyCoinBonus, 0u);
        EXPECT_EQ(Text(Menu()->GetRewardTextLabel()), "COIN BONUS TRANSFERRED");
        EXPECT_FALSE(Menu()->GetRewardAmountLabel()->isVisible());
        EXPECT_TRUE(Menu()->GetRewardExitButton()->isEnabled());
        TapAndStep(kRewardButton);  // Exit
        EXPECT_FALSE(RewardPopupShowing());
        EXPECT_TRUE(PlayToIdle());
        return steps;
    }
    int VisibleWedges() const {
        int n = 0;
        for (int day = 1; day <= CSceneMenu::kNumWedges; ++day)
            n += Menu()->GetWedge(day)->isVisible() ? 1 : 0;
        return n;
    }
    std::string ReadStateFile() const { return nettest::ReadFile(DocPath("ud.dat")); }
};

TEST_F(MenuBonusesTest, StreakOverConsecutiveDaysASkippedDayAndDaySix) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    // The first visit ever: no streak day was stored, so no bonus.
    const unsigned long long firstDay = g_pAppcelerator->m_dwServerDay;
    ASSERT_GT(firstDay, 0u);
    EXPECT_EQ(g_dwLastConsecutiveDay, firstDay);
    EXPECT_EQ(g_nNumConsecutiveDays, 0);
    EXPECT_EQ(VisibleWedges(), 0);
    const unsigned long long start = MoneyBalance();

    struct Case {
        int days;         // days passed since the last visit
        bool underPopup;  // the day changes while a nag popup shows
        int streak;       // the count afterwards
        unsigned long long bonus;
    } cases[] = {
        {1, false, 1, 10000}, {1, false, 2, 20000}, {1, false, 3, 30000}, {1, false, 4, 40000},
        {1, false, 5, 50000}, {1, false, 5, 50000},  // day 6 stays at five wedges and 500.00
        {2, false, 0, 0},                            // a skipped day ends the streak
        {1, false, 1, 10000}, {1, true, 0, 0},       // a day change under a popup ends it as well
    };
    unsigned long long streakCredits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "+" << c.days << " day(s) to streak " << c.streak);
        if (c.underPopup) Menu()->ShowNagPopup(MENU_POPUP_STORE, M::STATE_IDLE_ENTER);
        g_pAppcelerator->m_dwServerDay += static_cast<unsigned long long>(c.days);
        Frame();
        EXPECT_EQ(g_nNumConsecutiveDays, c.streak);
        EXPECT_EQ(VisibleWedges(), c.streak);
        EXPECT_EQ(g_dwLastConsecutiveDay, g_pAppcelerator->m_dwServerDay);
        if (c.bonus == 0) {
            Play(0.5f);
            EXPECT_FALSE(RewardPopupShowing());
            if (c.underPopup) TapAndStep(kNagCloseButton);
            EXPECT_TRUE(PlayToIdle());
            continue;
        }
        ASSERT_TRUE(PlayToMenu(M::STATE_REWARD_BONUS_WAIT));
        EXPECT_EQ(Text(Menu()->GetRewardTitleLabel()), "CONSECUTIVE DAY BONUS");
        char amount[32];
        std::snprintf(amount, sizeof amount, "$%llu.00", c.bonus / 100);
        EXPECT_EQ(Text(Menu()->GetRewardAmountLabel()), amount);
        EXPECT_EQ(CollectReward(), 50);
        streakCredits += c.bonus;
    }
    EXPECT_EQ(MoneyBalance(), start + streakCredits);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_STREAK], streakCredits);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_REWARD], 0u);
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MenuBonusesTest, RewardTransferSteps) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    struct Case {
        unsigned long long pending;
        unsigned long long step;
        int steps;
        const char* amount;
    } cases[] = {
        {10000, 200, 50, "$100.00"}, {10001, 200, 51, "$100.01"}, {100, 2, 50, "$1.00"},
        {49, 49, 1, "$0.49"},  // below 50 cents a step of pending / 50 would be 0: one step
        {1, 1, 1, "$0.01"},
    };
    unsigned long long rewards = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // A loyalty bonus waiting when the lobby is entered.
        g_nLoyaltyCoinBonus = c.pending;
        eng::Director::instance().replaceScene(CSceneMenu::scene());
        Frame();
        ASSERT_TRUE(PlayToMenu(M::STATE_REWARD_BONUS_WAIT));
        EXPECT_EQ(Text(Menu()->GetRewardTitleLabel()), "LOYALTY BONUS");
        EXPECT_EQ(Text(Menu()->GetRewardAmountLabel()), c.amount);
        EXPECT_EQ(Menu()->GetTransferStep(), c.step);
        const unsigned long long before = MoneyBalance();
        EXPECT_EQ(CollectReward(), c.steps);
        EXPECT_EQ(MoneyBalance(), before + c.pending);
        rewards += c.pending;
    }
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_REWARD], rewards);
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MenuBonusesTest, OfferWallCoinsBecomeTheRewardWhenNothingElseIsPending) {
    MobLib::g_nOfferwallRewardEarned = 25;  // whole coins
    ASSERT_TRUE(PlayToMenu(M::STATE_REWARD_BONUS_WAIT, 40.0f));
    EXPECT_EQ(Text(Menu()->GetRewardTitleLabel()), "OFFER WALL BONUS");
    EXPECT_EQ(Text(Menu()->GetRewardAmountLabel()), "$25.00");
    EXPECT_EQ(MobLib::g_nOfferwallRewardEarned, 0);
    const unsigned long long before = MoneyBalance();
    CollectReward();
    EXPECT_EQ(MoneyBalance(), before + 2500);
}

TEST_F(MenuBonusesTest, CoinBonusAtNothingOneHourAndTwoHours) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    // A first start counts the bonus from before the server's time was known: it is full.
    ASSERT_TRUE(PlayUntil([] { return g_nBonusCredits == 100000; }, 1.5f));
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), "1000.00");
    ASSERT_TRUE(Menu()->GetCoinBonusButton()->isEnabled());
    const unsigned long long start = MoneyBalance();
    const std::string savedBefore = ReadStateFile();

    TapAndStep(kCoinBonusButton);
    EXPECT_EQ(MoneyBalance(), start + 100000);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_COIN_BONUS], 100000u);
    EXPECT_NEAR(static_cast<double>(g_dwBonusCreditTime), static_cast<double>(GetTimeInSeconds()), 1.0);
    EXPECT_NE(ReadStateFile(), savedBefore) << "a bonus above 100.00 is saved at once";
    // 0 s after the collect: nothing, and the button is off until a refresh sees the bonus grow.
    EXPECT_EQ(g_nBonusCredits, 0u);
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), "0.00");
    EXPECT_FALSE(Menu()->GetCoinBonusButton()->isEnabled());
    ASSERT_TRUE(PlayToIdle());
    EXPECT_FALSE(Menu()->GetCoinBonusButton()->isEnabled()) << "below 1000 at IdleEnter";

    struct Case {
        unsigned long long seconds;
        unsigned long long low, high;  // the bonus the next refresh shows
    } cases[] = {{3600, 50000, 50030}, {7200, 100000, 100000}, {9000, 100000, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        g_dwBonusCreditTime = GetTimeInSeconds() - c.seconds;
        ASSERT_TRUE(PlayUntil([&] { return g_nBonusCredits >= c.low; }, 1.5f));
        EXPECT_LE(g_nBonusCredits, c.high);
        char text[kCreditsStringSize];
        EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()),
                  FormatCreditsString(g_nBonusCredits, text, false, false));
        EXPECT_TRUE(Menu()->GetCoinBonusButton()->isEnabled());
        g_nBonusCredits = 0;  // the next case starts from a changed value
    }
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(MenuBonusesTest, CoinBonusButtonThresholds) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    struct Case {
        long long secondsAgo;  // of the bonus clock when IdleEnter runs
        bool enabledAtIdleEnter;
        bool enabledAfterRefresh;
    } cases[] = {
        {60, false, true},     // 833: below 1000 at IdleEnter, over 9 at the next refresh
        {72, true, true},      // 1000
        {-100, false, false},  // a clock ahead of now: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        WholeSecond();
        g_dwBonusCreditTime =
            static_cast<unsigned long long>(static_cast<long long>(GetTimeInSeconds()) - c.secondsAgo);
        Menu()->ShowNagPopup(MENU_POPUP_STORE, M::STATE_IDLE_ENTER);
        TapAndStep(kNagCloseButton);  // closing returns through IdleEnter
        EXPECT_EQ(Menu()->GetCoinBonusButton()->isEnabled(), c.enabledAtIdleEnter);
        g_nBonusCredits = 123456;  // so that the next refresh sees a change
        Play(1.1f);
        EXPECT_EQ(Menu()->GetCoinBonusButton()->isEnabled(), c.enabledAfterRefresh);
    }
}

TEST_F(MenuBonusesTest, CoinBonusOfExactly100IsNotSavedAtOnceAbove100ItIs) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    for (unsigned long long amount : {10000ull, 10001ull}) {
        SCOPED_TRACE(amount);
        ASSERT_TRUE(PlayToIdle());
        ASSERT_TRUE(Menu()->GetCoinBonusButton()->isEnabled());
        const std::string before = ReadStateFile();
        g_nBonusCredits = amount;                               // what the last refresh showed
        m_driver->tap(kCoinBonusButton.x, kCoinBonusButton.y);  // collected before the next refresh
        EXPECT_EQ(g_nBonusCredits, 0u);
        EXPECT_EQ(ReadStateFile() != before, amount > 10000);
        g_dwBonusCreditTime = GetTimeInSeconds() - 7200;
        Frame();
    }
}

TEST_F(MenuBonusesTest, StoreNagAt1999CreditsAndNotAt2000) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    struct Case {
        unsigned long long credits;
        eMenuPopup popup;
    } cases[] = {{1999, MENU_POPUP_STORE}, {2000, MENU_POPUP_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credits);
        SetBalance(c.credits);
        g_dwStorePopupTime = 0;
        Play(31.0f);
        EXPECT_EQ(Menu()->GetNagPopup(), c.popup);
        if (c.popup != MENU_POPUP_NONE) {
            EXPECT_GT(g_dwStorePopupTime, 0u);
            EXPECT_EQ(Menu()->GetNagReturnState(), M::STATE_IDLE_ENTER);
            TapAndStep(kNagCloseButton);
            EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE);
        }
    }
}

TEST_F(MenuBonusesTest, NagScheduleOpensTheFirstDuePopupEveryThirtySeconds) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    SetBalance(500);
    g_dwSharePopupTime = g_dwRatePopupTime = g_dwStorePopupTime = g_dwSelfPromoPopupTime = 0;
    // Share, rate, store, then the self-promotion, one each time the 30 s nag timer comes round.
    for (eMenuPopup expected : {MENU_POPUP_SHARE, MENU_POPUP_RATE, MENU_POPUP_STORE, MENU_POPUP_SELF_PROMO}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(PlayUntil([&] { return Menu()->GetNagPopup() != MENU_POPUP_NONE; }, 31.0f));
        EXPECT_EQ(Menu()->GetNagPopup(), expected);
        EXPECT_FALSE(Menu()->AreButtonsEnabled());
        if (expected == MENU_POPUP_SHARE) {
            Play(31.0f);  // no second popup over an open one
            EXPECT_EQ(Menu()->GetNagPopup(), expected);
        }
        const float scaleY = expected == MENU_POPUP_RATE ? 1.5f : 1.25f;
        TapAndStep({851, static_cast<float>(350 - 190 * scaleY + 36)});  // its close button
        ASSERT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE);
        EXPECT_TRUE(Menu()->AreButtonsEnabled());
    }
    EXPECT_NE(Menu()->GetSelfPromoRow(), 12) << "never this game's own row";
    Play(31.0f);
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE) << "none is due again";
}

TEST_F(MenuBonusesTest, TimedSaleClockAndItsColours) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    ASSERT_EQ(g_eSaleType, 0);
    EXPECT_TRUE(g_bTimedSale) << "a new day starts the timed sale";
    const eng::Color3B white(255, 255, 255), yellow(255, 255, 0), orange(255, 127, 0), red(255, 0, 0);
    struct Case {
        long long left;  // seconds of the sale still to run
        const char* text;
        eng::Color3B colour;
    } cases[] = {
        {3600, "01:00:00", white},  {3599, "00:59:59", yellow}, {1800, "00:30:00", yellow},
        {1799, "00:29:59", orange}, {900, "00:15:00", orange},  {899, "00:14:59", red},
        {0, "00:00:00", red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WholeSecond();
        g_dwTimedSaleTimer =
            GetTimeInSeconds() + static_cast<unsigned long long>(c.left) - g_dwTimedSaleDuration;
        Frame();
        EXPECT_TRUE(g_bTimedSale);
        EXPECT_TRUE(Menu()->GetTimedSaleLabel()->isVisible());
        EXPECT_TRUE(Menu()->GetTimedSaleBackground()->isVisible());
        EXPECT_EQ(Text(Menu()->GetTimedSaleLabel()), c.text);
        EXPECT_EQ(Menu()->GetTimedSaleLabel()->getLabel()->getColor(), c.colour);
    }
    // Over, or a server sale running: no timed sale.
    for (int saleType : {0, 2}) {
        WholeSecond();
        g_eSaleType = saleType;
        g_dwTimedSaleTimer = saleType ? GetTimeInSeconds() : GetTimeInSeconds() - g_dwTimedSaleDuration - 1;
        Frame();
        EXPECT_FALSE(g_bTimedSale) << saleType;
        EXPECT_FALSE(Menu()->GetTimedSaleLabel()->isVisible()) << saleType;
    }
}

TEST_F(MenuBonusesTest, NextSpinCountdownAndAClockSetBack) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    WholeSecond();
    g_dwLastDailySpinTime = GetTimeInSeconds() - 3600;
    ASSERT_TRUE(PlayUntil([&] { return !Text(Menu()->GetNextBonusLabel()).empty(); }, 1.5f));
    const std::string label = Text(Menu()->GetNextBonusLabel());
    EXPECT_TRUE(label == "Next\nBonus\n3:00:00" || label == "Next\nBonus\n2:59:59") << label;
    EXPECT_FALSE(Menu()->GetDailyBonusButton()->isEnabled());

    // Due: the countdown goes and the button comes on.
    g_dwLastDailySpinTime = GetTimeInSeconds() - 14400;
    ASSERT_TRUE(PlayUntil([&] { return Text(Menu()->GetNextBonusLabel()).empty(); }, 1.5f));
    EXPECT_TRUE(Menu()->GetDailyBonusButton()->isEnabled());

    // The clock went back before the last spin: the wait starts again, the spin is not due sooner.
    g_dwLastDailySpinTime = GetTimeInSeconds() + 5000;
    ASSERT_TRUE(PlayUntil([&] { return !Text(Menu()->GetNextBonusLabel()).empty(); }, 1.5f));
    EXPECT_EQ(Text(Menu()->GetNextBonusLabel()), "Next\nBonus\n4:00:00");
    EXPECT_FALSE(Menu()->GetDailyBonusButton()->isEnabled());
    EXPECT_EQ(g_dwLastDailySpinTime, GetTimeInSeconds());
}

TEST_F(MenuBonusesTest, HelpBubblesShowFiveSecondsEachOnce) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    struct Case {
        int bubble;
        bool fullBonus;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bubble);
        g_bDisplayHelpPopups[0] = c.bubble == 0;
        g_bDisplayHelpPopups[1] = c.bubble == 1;
        g_dwBonusCreditTime = GetTimeInSeconds() - (c.fullBonus ? 7200 : 0);
        ASSERT_TRUE(PlayUntil([&] { return Menu()->IsHelpPopupShowing(); }, 7.0f));
        EXPECT_EQ(Menu()->GetHelpPopupIndex(), c.bubble);
        float shown = 0.0f;
        while (Menu()->IsHelpPopupShowing() && shown < 10.0f) {
            Frame();
            shown += m_frameTime;
        }
        EXPECT_NEAR(shown, 5.0f, 0.1f);
        EXPECT_FALSE(g_bDisplayHelpPopups[c.bubble]) << "cleared for good";
        Play(12.0f);
        EXPECT_FALSE(Menu()->IsHelpPopupShowing());
    }
}

TEST_F(MenuBonusesTest, TickerTextFollowsTheSaleThenTheExperienceBonus) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    struct Case {
        int sale, xp;
        const char* text;  // null: the ticker is cleared
    } cases[] = {
        {1, 0, "Coin Sale for a limited time.  Get your extra coins now"},
        {2, 2, "2x Coin Sale for a limited time.  Get your extra coins now"},
        {3, 0, "3x Coin Sale for a limited time.  Get your extra coins now"},
        {0, 1, "For a limited time Earn Double XP on every spin"},
        {0, 2, "For a limited time Earn Triple XP on every spin"},
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        g_eSaleType = c.sale;
        g_eSpecialXPBonusType = c.xp;
        Menu()->SelectTickerTape();
        CMobTickerTape* tape = Menu()->GetTickerTape();
        if (c.text) {
            ASSERT_NE(tape->GetText(), nullptr);
            EXPECT_STREQ(tape->GetText(), c.text);
            EXPECT_TRUE(tape->GetLabel()->isVisible());
        } else {
            EXPECT_EQ(tape->GetText(), nullptr);
            EXPECT_FALSE(tape->GetLabel()->isVisible());
        }
    }
}

}  // namespace
