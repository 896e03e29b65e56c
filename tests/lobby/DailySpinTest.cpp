// The daily wheel played as a player would: the four-hour rule, a spin from the press to the counted
// prize, the count-up steps, the save at its end and the controls that are closed meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DailySpinTestSupport.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/Settings.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Node.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace dailyspintest;

// The angle (degrees, 0..360) of a wheel label as the player sees it: the wheel's rotation plus the
// label's place on the wheel, clockwise from the top.
float ShownAngle(CSceneDailySpin* wheel, int index) {
    const float a = wheel->GetWheelRotation() +
                    static_cast<float>(CSceneDailySpin::s_nWedgeLabelPositions[index]) * 18.0f;
    return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
}

// Whether every wedge label reads upright as the player sees it: its text runs left to right, or
// straight down or up the wheel (clockwise rotation on screen within 90 degrees of level).
void ExpectLabelsUpright(CSceneDailySpin* wheel) {
    for (int i = 0; i < CSceneDailySpin::kNumWedges; ++i) {
        const float r = wheel->GetWheelRotation() + wheel->GetWedgeLabel(i)->getRotation();
        const float shown = std::fmod(std::fmod(r, 360.0f) + 360.0f, 360.0f);
        EXPECT_TRUE(shown <= 90.01f || shown >= 269.99f) << "wedge " << i << " turned " << shown;
    }
}

TEST_F(DailySpinTest, ADueSpinShowsTheButtonTheWedgesAndTheInfoBox) {
    ASSERT_TRUE(OpenWheel(kNow - 14400));
    CSceneDailySpin* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->WasDueAtCreation());
    EXPECT_TRUE(wheel->IsSpinButtonShown());
    EXPECT_TRUE(wheel->IsBackButtonEnabled());
    EXPECT_FALSE(wheel->IsBackgroundTinted());
    EXPECT_EQ(wheel->GetMessageText(),
              "Video Ads have\nbeen removed\n\nPress the Spin\nButton for your\nFREE Spin");
    EXPECT_EQ(wheel->GetCountdownText(), "");
    EXPECT_EQ(wheel->GetCreditsText(), "1,000.00");
    const char* expected[CSceneDailySpin::kNumWedges] = {
        "900",   "900",   "1,200", "1,200", "1,500", "1,500", "1,500",  "1,500",  "1,800",  "1,800",
        "2,400", "3,000", "3,600", "4,200", "6,000", "9,000", "12,000", "15,000", "18,000", "24,000",
    };
    for (int i = 0; i < CSceneDailySpin::kNumWedges; ++i) {
        EXPECT_EQ(wheel->GetWedgeText(i), expected[i]) << "wedge " << i;
        EXPECT_EQ(CSceneDailySpin::WedgePrize(i),
                  static_cast<unsigned long long>(CSceneDailySpin::s_nWedgeBaseValues[i]) * 300);
    }
    ExpectLabelsUpright(wheel);
    // Every label position 0..19 is used once, so each wedge of the wheel carries one prize.
    std::vector<int> seen(CSceneDailySpin::kNumWedges, 0);
    for (int p : CSceneDailySpin::s_nWedgeLabelPositions) ++seen[static_cast<size_t>(p)];
    EXPECT_EQ(seen, std::vector<int>(CSceneDailySpin::kNumWedges, 1));
}

TEST_F(DailySpinTest, NotDueHidesTheButtonTintsTheBackgroundAndCountsDown) {
    ASSERT_TRUE(OpenWheel(kNow - 14400 + 3725));  // 1:02:05 to go
    CSceneDailySpin* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->WasDueAtCreation());
    EXPECT_FALSE(wheel->IsSpinButtonShown());
    EXPECT_TRUE(wheel->IsBackgroundTinted());
    Wait(1.05f);
    EXPECT_EQ(wheel->GetCountdownText(), "Next SPIN in\n1:02:04");
    Tap(kSpinButton);  // hidden: nothing happens
    EXPECT_EQ(State(), CSceneDailySpin::STATE_IDLE);

    // The countdown running out while the scene stays open leaves the label and the button as they are.
    CMobServerTime::getInstance()->setTime(kNow + 3725 - 2, 0, 0.0f);
    ASSERT_TRUE(RunUntilTrue([&] { return wheel->GetCountdownText() == "Next SPIN in\n0:00:01"; }, 3.0f));
    Wait(3.0f);
    EXPECT_EQ(wheel->GetCountdownText(), "Next SPIN in\n0:00:01");
    EXPECT_FALSE(wheel->IsSpinButtonShown());
    EXPECT_TRUE(CSceneDailySpin::FreeSpinReady());
}

TEST_F(DailySpinTest, FourHourRuleAClockSetBackAndAClockNotConfirmed) {
    struct Case {
        unsigned long long lastSpin;
        bool confirmed;
        bool due;
        unsigned long long stampAfter;
    } cases[] = {
        {kNow - 14400, true, true, kNow - 14400},
        {kNow - 14399, true, false, kNow - 14399},
        {kNow - 1, true, false, kNow - 1},
        {0, true, true, 0},
        // The clock now stands before the stamp: the wait starts again now, never sooner.
        {kNow + 500, true, false, kNow},
        {kNow + 400000000, true, false, kNow},
        // Without the server's time nothing is due, however long ago the last spin was.
        {0, false, false, 0},
        {kNow - 20000, false, false, kNow - 20000},
    };
    for (const Case& c : cases) {
        ConfirmClock(kNow);
        g_bServerTimeValid = c.confirmed;
        g_dwLastDailySpinTime = c.lastSpin;
        EXPECT_EQ(CSceneDailySpin::FreeSpinReady(), c.due)
            << c.lastSpin << (c.confirmed ? "" : " unconfirmed");
        EXPECT_EQ(g_dwLastDailySpinTime, c.stampAfter) << c.lastSpin;
    }
    ASSERT_TRUE(OpenWheel(kNow + 500));
    EXPECT_FALSE(Wheel()->IsSpinButtonShown());
    Wait(1.05f);
    EXPECT_EQ(Wheel()->GetCountdownText(), "Next SPIN in\n3:59:59");

    // The clock loses its confirmation (a return from the background) while the wheel is open.
    g_dwLastDailySpinTime = 0;
    g_bServerTimeValid = false;
    Wait(1.05f);
    EXPECT_EQ(Wheel()->GetCountdownText(), CSceneDailySpin::kWaitingForTimeText);
    EXPECT_FALSE(Wheel()->IsSpinButtonShown());
}

// A spin of each kind of target: from the press to the counted prize, with its count-up steps.
struct SpinCase {
    int index;
    unsigned long long prize;
    int step;
    int steps;
};
// Test names show the case, not its bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << "wedge " << c.index << ", prize " << c.prize;
}

class DailySpinPrizeTest : public DailySpinTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(DailySpinPrizeTest, SpinStopsOnTheDrawnWedgeAndCountsThePrizeInSteps) {
    const SpinCase c = GetParam();
    ASSERT_TRUE(OpenWheel(0));
    CSceneDailySpin* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    const unsigned long long before = MoneyBalance();
    const unsigned long long inBefore = g_dwGameStats.nIn[MONEY_DAILY_WHEEL];
    // A previous spin's final position is not where the next one starts.
    SeedForIndex(c.index);
    Tap(kSpinButton);  // the press, then the frame that starts the spin
    EXPECT_EQ(State(), CSceneDailySpin::STATE_FREE_WHEEL_SPIN);
    EXPECT_EQ(wheel->GetTargetWedge(), 21 - CSceneDailySpin::s_nWedgeLabelPositions[c.index]);
    EXPECT_EQ(wheel->GetPrizeLeft(), c.prize);
    EXPECT_EQ(g_dwLastDailySpinTime, GetTimeInSeconds());
    EXPECT_EQ(wheel->GetMessageText(), "\n\nGood Luck!");
    EXPECT_FALSE(wheel->IsSpinButtonShown());
    EXPECT_FALSE(wheel->IsBackButtonEnabled());
    EXPECT_FALSE(wheel->IsExitButtonEnabled());
    EXPECT_FLOAT_EQ(wheel->GetPointerRotation(), 35.0f);

    // The wheel turns through laps 1 to 3; the back key and the exit button do nothing meanwhile.
    int maxLap = 0;
    bool slowedToOne = false;
    Back();
    Tap(kExitButton);
    while (State() == CSceneDailySpin::STATE_FREE_WHEEL_SPIN) {
        maxLap = std::max(maxLap, wheel->GetLap());
        if (wheel->GetLap() == 3 && wheel->GetSpeed() == 1) slowedToOne = true;
        ASSERT_EQ(MoneyBalanceToSave(), before + c.prize) << "a save while the wheel turns keeps its prize";
        Step();
        ASSERT_LT(maxLap, 5);
    }
    EXPECT_TRUE(IsShowing("CSceneDailySpin"));
    EXPECT_EQ(maxLap, c.index == 19 ? 4 : 3);
    EXPECT_TRUE(slowedToOne);
    // The drawn prize's label stands under the pointer at the top.
    const float angle = ShownAngle(wheel, c.index);
    EXPECT_LT(std::min(angle, 360.0f - angle), 0.01f) << angle;
    ExpectLabelsUpright(wheel);
    if (c.index == 19) {
        EXPECT_FLOAT_EQ(wheel->GetWheelRotation(), 0.0f);
    }

    ASSERT_EQ(State(), CSceneDailySpin::STATE_COLLECT_ENTER);
    Step();
    char prize[32];
    EXPECT_EQ(wheel->GetMessageText(),
              std::string("You won\n") + FormatCreditsString(c.prize, prize, false, true));
    EXPECT_EQ(wheel->GetCountStep(), c.step);
    EXPECT_FALSE(wheel->IsBackButtonEnabled());

    // Every 0.15 s one step moves into the balance; the last moves the rest.
    std::vector<unsigned long long> increments;
    Back();  // closed during the count-up as well
    unsigned long long shown = MoneyBalance();
    while (State() == CSceneDailySpin::STATE_COLLECT) {
        Step();
        if (MoneyBalance() != shown) {
            increments.push_back(MoneyBalance() - shown);
            shown = MoneyBalance();
        }
        ASSERT_EQ(MoneyBalanceToSave(), before + c.prize) << "a save in the count keeps the whole prize";
    }
    EXPECT_TRUE(IsShowing("CSceneDailySpin"));
    ASSERT_EQ(static_cast<int>(increments.size()), c.steps);
    for (size_t i = 0; i + 1 < increments.size(); ++i)
        EXPECT_EQ(increments[i], static_cast<unsigned long long>(c.step));
    EXPECT_EQ(increments.back(), c.prize - static_cast<unsigned long long>(c.step) * (increments.size() - 1));
    EXPECT_EQ(MoneyBalance(), before + c.prize);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_DAILY_WHEEL], inBefore + c.prize);
    EXPECT_TRUE(MoneyIsBalanced());

    Step(2);
    EXPECT_EQ(State(), CSceneDailySpin::STATE_IDLE);
    EXPECT_FALSE(wheel->IsSpinButtonShown());
    EXPECT_TRUE(wheel->IsBackButtonEnabled());
    EXPECT_TRUE(wheel->IsExitButtonEnabled());
    char credits[32];
    EXPECT_EQ(wheel->GetCreditsText(), FormatCreditsString(MoneyBalance(), credits, false, true));
}

INSTANTIATE_TEST_SUITE_P(Prizes, DailySpinPrizeTest,
                         ::testing::Values(SpinCase{0, 90000, 3857, 24},       // the smallest prize
                                           SpinCase{19, 2400000, 102857, 24},  // the top prize, at the wrap
                                           SpinCase{4, 150000, 6428, 24},      // label position 1: target 20
                                           SpinCase{3, 120000, 5142, 24}));    // label position 19: target 2

TEST_F(DailySpinTest, ABalanceThatCannotTakeAStepEndsTheCountAndCreditsNoRest) {
    ASSERT_TRUE(OpenWheel(0));
    // Room for the smallest prize's last part (1289) but not for one of its steps (3857).
    const unsigned long long full = ~0ULL - 3000;
    MoneySetBalance(full);
    SeedForIndex(0);
    Tap(kSpinButton);
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_COLLECT, 60.0f));
    ASSERT_EQ(Wheel()->GetCountStep(), 3857);
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_IDLE, 10.0f));
    EXPECT_EQ(MoneyBalance(), full) << "the first refused step ends the count; no later part is credited";
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_DAILY_WHEEL], 0u);
    EXPECT_EQ(g_dwGameStats.nRefused, 3857u) << "one step refused, none after it";
    EXPECT_EQ(MoneyHeldAward(MONEY_DAILY_WHEEL), 0u);
    EXPECT_EQ(MoneyBalanceToSave(), full);
    EXPECT_TRUE(MoneyIsBalanced());
    EXPECT_TRUE(Wheel()->IsBackButtonEnabled());
    EXPECT_FALSE(Wheel()->IsSpinButtonShown()) << "the spin is spent";
}

TEST_F(DailySpinTest, TheCountedPrizeAndTheSpentSpinAreSavedAtOnce) {
    ASSERT_TRUE(OpenWheel(0));
    SeedForIndex(0);
    Tap(kSpinButton);
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_IDLE, 60.0f));
    const unsigned long long credits = MoneyBalance();
    const unsigned long long stamp = g_dwLastDailySpinTime;
    ASSERT_EQ(credits, 100000ULL + 90000ULL);

    // What a restart would read back, with the program killed right now.
    MoneyRestoreBalance(0);
    g_dwLastDailySpinTime = 0;
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), credits);
    EXPECT_EQ(g_dwLastDailySpinTime, stamp);
}

// The buttons a player sees: menu items shown along their whole parent chain.
void ShownButtons(eng::Node* node, bool shown, std::vector<eng::Node*>* out) {
    shown = shown && node->isVisible();
    if (shown && dynamic_cast<eng::MenuItem*>(node)) out->push_back(node);
    for (eng::Node* child : node->getChildren()) ShownButtons(child, shown, out);
}

// One BACK button shows at the bottom, the wheel's own, whether leaving is allowed or not.
TEST_F(DailySpinTest, OneBackButtonShows) {
    ASSERT_TRUE(OpenWheel(kNow - 14400));
    for (bool spinning : {false, true}) {
        SCOPED_TRACE(spinning);
        if (spinning) Tap(kSpinButton);
        std::vector<eng::Node*> buttons;
        ShownButtons(Wheel(), true, &buttons);
        int atTheBottom = 0;
        for (eng::Node* button : buttons)
            atTheBottom += layouttest::WorldBox(button).minY() < 100.0f ? 1 : 0;  // the bottom bar
        EXPECT_EQ(atTheBottom, 1);
    }
}

TEST_F(DailySpinTest, BackButtonFadesToTheLobby) {
    ASSERT_TRUE(OpenWheel(kNow - 100));
    CSceneDailySpin* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    Tap(kBackButton);  // the wheel is taken down and the fade to the lobby starts
    EXPECT_EQ(wheel->GetSceneState(), CSceneDailySpin::STATE_EXIT_WAIT);
    EXPECT_FALSE(wheel->HasWheel());
    EXPECT_FALSE(wheel->HasInfoBox());
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 2.0f));
}

}  // namespace
