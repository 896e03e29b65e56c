// The machine's controls as a player uses them: the bet controls and their wrap-around, the long
// press, max bet, auto-spin, stop and skip, taps on the reels, the sub-menu, and the refusals.
#include <gtest/gtest.h>

#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "moblib/reels/MobReels.h"
#include "moblib/ui/MobMenu.h"
#include "platform/host/HostClasses.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;

// Drives the machine by screen positions and reads the result from its members, the globals and
// the recorded host calls.
class MachineControlsTest : public MachineTest {
protected:
    // The answer is set up before launch, so that LogEvent calls can be served from the start.
    // Logged later counts them from the host's record.
    void BeforeLaunch() override { m_host.Answer(host::kHelperClass, "LogEvent", host::kSigVoidString); }
    // Only the first argument, the event's name, is compared. std::get throws if that argument is
    // not a string, so a changed signature shows up as a test failure.
    size_t Logged(const std::string& event) const {
        size_t n = 0;
        for (const host::RecordedCall& call : m_host.CallsTo("LogEvent"))
            if (!call.args.empty() && std::get<std::string>(call.args[0]) == event) ++n;
        return n;
    }
    // Holds a finger on a button for longer than the long-press time.
    void Hold(DesignPoint p) {
        // Press and release are sent separately so that time can pass between them; the 0.1 s on
        // top of kHoldSeconds keeps frame rounding from ending the hold too early.
        m_driver->press(p.x, p.y);
        Wait(CMobMenu::kHoldSeconds + 0.1f);
        m_driver->release(p.x, p.y);
        Step();
    }
    // A win, then the win loop.
    void ReachWinLoop() {
        // The stops must be chosen before the spin starts. A failed ASSERT below leaves only this
        // helper, and the calling test runs on.
        ChooseStops(kThreeLeprechauns);
        Press(kSpin);
        ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CYCLE_WINS)).back(), G::STATE_CYCLE_WINS);
    }
};

TEST_F(MachineControlsTest, LinesWrapToFiveAndBetWrapsToTheFirstIndex) {
    ASSERT_TRUE(OpenMachine());
    ASSERT_EQ(g_nLevelMaxLines, 15);  // level 1
    ASSERT_EQ(g_nLevelMaxDenomIndex, 1);
    Tap(kLines);
    EXPECT_EQ(g_nNumLines, 5) << "past the level's 15 lines comes 5, not 1";
    EXPECT_EQ(LabelText(Machine()->m_pLinesLabel), "5");
    // 5 lines at 200 credits each, as the bet is still at index 1.
    EXPECT_EQ(g_nCreditsBet, 5u * 200u);
    EXPECT_TRUE(Machine()->m_pPaylineTags[4]->isVisible());
    EXPECT_FALSE(Machine()->m_pPaylineTags[5]->isVisible());
    // Each tap adds one line, so ten of them lead from 5 back to the level's 15.
    for (int i = 0; i < 10; ++i) Tap(kLines);
    EXPECT_EQ(g_nNumLines, 15);

    Tap(kBet);
    EXPECT_EQ(g_nDenomIndex, 0) << "past the level's highest index comes index 0";
    EXPECT_EQ(g_nCreditsPerLine, 100u);
    // The labels show hundredths: 100 credits read "1.00", and 15 lines x 100 = 1500 credits read
    // "15.00".
    EXPECT_EQ(LabelText(Machine()->m_pCreditsPerLineLabel), "1.00");
    EXPECT_EQ(LabelText(Machine()->m_pCreditsBetLabel), "15.00");
    Tap(kBet);
    EXPECT_EQ(g_nDenomIndex, 1);
    EXPECT_EQ(g_nCreditsBet, 3000u);
}

TEST_F(MachineControlsTest, LongPressesJumpToTheLevelsMaximumOrStartAutoSpins) {
    ASSERT_TRUE(OpenMachine());
    Tap(kLines);
    ASSERT_EQ(g_nNumLines, 5);
    Hold(kLines);
    EXPECT_EQ(g_nNumLines, 15);

    // With a level maximum of index 0 the long press sets -1 and the bet button wraps it to 0.
    g_nLevelMaxDenomIndex = 0;
    // From index 1, already past the lowered maximum, the tap wraps to 0, which gives the long
    // press its starting point.
    Tap(kBet);
    ASSERT_EQ(g_nDenomIndex, 0);
    Hold(kBet);
    EXPECT_EQ(g_nDenomIndex, 0);
    EXPECT_EQ(g_nCreditsPerLine, 100u);
    // With the maximum at 1 the long press sets 0, and the bet button's own step then raises it to
    // 1, so the result is again the maximum.
    g_nLevelMaxDenomIndex = 1;
    Hold(kBet);
    EXPECT_EQ(g_nDenomIndex, 1);

    Hold(kSpin);
    // The release and the step after it take frames of their own, so the spin may already have
    // moved on; each of these three states shows that it started.
    EXPECT_TRUE(State() == G::STATE_PLACE_BET_ENTER || State() == G::STATE_PLAY_ENTER ||
                State() == G::STATE_PLAY)
        << State();
    EXPECT_EQ(g_nAutoSpinCount, 99) << "100 auto-spins, the first one under way";
    EXPECT_EQ(Logged("Auto_Spin_Pressed"), 1u);
}

TEST_F(MachineControlsTest, MaxBetTakesTheLargestBetTheBalanceCovers) {
    ASSERT_TRUE(OpenMachine());
    // Raised above what level 1 allows, so that in the cases below the balance sets the limit.
    g_nLevelMaxLines = 50;
    g_nLevelMaxDenomIndex = 3;
    struct Case {
        unsigned long long balance;
        int index;
        int lines;
    } cases[] = {
        {100000, 3, 50},  // 50 lines at 10.00
        {49999, 2, 50},   // one index lower: 50 x 5.00
        {5000, 0, 50},    // exactly 50 x 1.00
        {3050, 0, 30},    // 30 lines at index 0 fit, 31 do not: counted down from 49
        {0, 0, 5},        // nothing fits: index 0 and 5 lines, above the balance
    };
    // The index comes down first with all 50 lines kept; lines are given up only at index 0. With
    // 49999, 50 x 1000 is one credit too much, so index 2 is taken at 25000. With 3050, 31 x 100 =
    // 3100 is too much and 30 x 100 = 3000 fits.
    for (const Case& c : cases) {
        SetBalance(c.balance);
        Tap(kMaxBet);
        EXPECT_EQ(g_nDenomIndex, c.index) << c.balance;
        EXPECT_EQ(g_nNumLines, c.lines) << c.balance;
        EXPECT_EQ(g_nCreditsBet, g_nDenomsList[c.index] * static_cast<unsigned long long>(c.lines));
        EXPECT_EQ(LabelText(Machine()->m_pLinesLabel), std::to_string(c.lines));
    }
    // The press is logged in each case, also when the balance covers no bet.
    EXPECT_EQ(Logged("Max_Bet_Pressed"), std::size(cases));

    // With the balance at 0 the next spin is refused.
    Press(kSpin);
    EXPECT_EQ(StatesOf(PlayUntil(G::STATE_IDLE)), (std::vector<int>{11, 4, 8}));
    EXPECT_EQ(Status(), "NOT ENOUGH CREDITS TO SPIN, BUY SOME IN OUR STORE");
    // A refused spin must not count in the statistics.
    EXPECT_EQ(g_sScoreCardStats.nSpins, 0u);
    ExpectBalanced();
}

TEST_F(MachineControlsTest, RefusalsNameTheWayOutAtTheirThresholds) {
    ASSERT_TRUE(OpenMachine());
    // Makes index 2 reachable, where 15 lines x 500 cost 7500 credits. At index 1 they cost 3000.
    g_nLevelMaxDenomIndex = 2;
    struct Case {
        int index;
        unsigned long long balance;
        const char* message;  // null: the spin goes ahead
    } cases[] = {
        {1, 3000, nullptr},  // exactly the bet: spins and leaves 0
        {1, 2999, "NOT ENOUGH CREDITS TO SPIN, BUY SOME IN OUR STORE"},
        {2, 3000, "NOT ENOUGH CREDITS TO SPIN, BUY SOME IN OUR STORE"},  // 15 lines x 2.00
        {2, 3001, "NOT ENOUGH CREDITS TO SPIN, DECREASE THE BET AMOUNT"},
        {2, 7499, "NOT ENOUGH CREDITS TO SPIN, DECREASE THE BET AMOUNT"},
    };
    // The advice depends on whether more than 3000 credits are left: at index 2 a balance of 3000
    // still points to the store, 3001 to a lower bet, and so does 7499, one credit short of the
    // bet.
    for (const Case& c : cases) {
        while (g_nDenomIndex != c.index) Tap(kBet);
        SetBalance(c.balance);
        // Five pending auto-spins show that a refusal clears them. The case that goes ahead gets
        // none, so that just one spin is played before idle.
        g_nAutoSpinCount = c.message ? 5 : 0;
        // A losing result adds nothing to the balance, so the accepted spin leaves exactly 3000 -
        // 3000 = 0.
        ChooseStops(kLosing);
        Press(kSpin);
        const std::vector<int> states = StatesOf(PlayUntil(G::STATE_IDLE));
        if (!c.message) {
            EXPECT_EQ(states[1], G::STATE_PLAY_ENTER);
            EXPECT_EQ(MoneyBalance(), 0u);
            continue;
        }
        EXPECT_EQ(states, (std::vector<int>{11, 4, 8})) << c.balance;
        EXPECT_EQ(Status(), c.message) << c.balance;
        EXPECT_EQ(MoneyBalance(), c.balance);
        EXPECT_EQ(g_nAutoSpinCount, 0) << "a refusal ends the auto-spins";
        // Several frames of idle pass here, to catch an idle state that replaces the message with
        // its own text.
        Step(5);
        EXPECT_EQ(Status(), c.message) << "idle keeps the refusal on show";
        g_bManualReelMode = false;
    }
    ExpectBalanced();
}

TEST_F(MachineControlsTest, AutoSpinNeedsTheBalanceForOneBet) {
    ASSERT_TRUE(OpenMachine());
    // One credit less than the current bet of 15 x 200 = 3000.
    SetBalance(2999);
    Tap(kMenu);
    ASSERT_TRUE(Machine()->m_bSubMenuOpen);
    // The tap closes the sub-menu and is logged even though no auto-spin starts.
    Tap(kAutoSpin);
    EXPECT_FALSE(Machine()->m_bSubMenuOpen);
    EXPECT_EQ(g_nAutoSpinCount, 0);
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(Logged("Auto_Spin_Pressed"), 1u);

    SetBalance(100000);
    Tap(kMenu);
    Tap(kAutoSpin);
    EXPECT_EQ(Logged("Auto_Spin_Pressed"), 2u);
    // The count is still the full 100 after the tap and drops when a spin begins. The status text
    // includes the spin under way, so it says 100 while the counter says 99.
    EXPECT_EQ(g_nAutoSpinCount, 100);
    PlayUntil(G::STATE_PLAY);
    EXPECT_EQ(g_nAutoSpinCount, 99);
    EXPECT_EQ(Status(), "100 AUTO SPINS REMAINING");

    // The stop button turns them off and stops the reels early.
    Press(kSpin);
    // Stop and spin share one position, so kSpin reaches whichever of the two is showing. During
    // the reels that is the stop button.
    EXPECT_EQ(g_nAutoSpinCount, 0);
    EXPECT_EQ(Status(), "AUTO SPINS TURNED OFF");
    EXPECT_FALSE(Machine()->m_pStopButton->isEnabled());
}

TEST_F(MachineControlsTest, StopButtonSkipsThePaySequenceOnlyAfterAFifthOfASecond) {
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kThreeLeprechauns);
    Press(kSpin);
    PlayUntil(G::STATE_PAY);
    Step();
    // Guards the premise of the test: if the frame time grew so that this no longer held, the
    // press below would be a valid skip.
    ASSERT_LT(Machine()->m_fPresentTime, 0.2f);
    Press(kSpin);  // the stop button
    EXPECT_FALSE(Machine()->m_bSkip);
    // More frames pass to show that the early press is dropped and not kept until the 0.2 s are
    // over.
    Step(3);
    EXPECT_EQ(State(), G::STATE_PAY);

    Wait(0.2f);
    ASSERT_GT(Machine()->m_fPresentTime, 0.2f);
    Press(kSpin);
    // The press only sets the flag and the next Step acts on it. The flag is cleared in the same
    // step, so one press can't also skip the count-up that follows.
    EXPECT_TRUE(Machine()->m_bSkip);
    Step();
    EXPECT_EQ(State(), G::STATE_COUNT_WIN_ENTER) << "the 3 s line is cut short";
    EXPECT_FALSE(Machine()->m_bSkip);
}

TEST_F(MachineControlsTest, TapOnTheReelsStopsASpinAndSkipsTheCountUp) {
    ASSERT_TRUE(OpenMachine());
    // Read before the spin, so the bet of 3000 has to be taken off in the final sum.
    const unsigned long long start = MoneyBalance();
    ChooseStops(kFiveLeprechauns);  // 200000: 80 ticks, 12 s
    Press(kSpin);
    Step(2);
    ASSERT_EQ(State(), G::STATE_PLAY);
    Press(kReels);
    EXPECT_FALSE(Machine()->m_pStopButton->isEnabled()) << "the reels were asked to stop";
    PlayUntil(G::STATE_PAY, 2.0f);
    ASSERT_EQ(State(), G::STATE_PAY) << "the stopped reels settle within a second";

    PlayUntil(G::STATE_COUNT_WIN);
    Step(2);
    Press(kReels);
    EXPECT_FALSE(Machine()->m_bSkip) << "not within the first 0.2 s";
    // 12 s for 80 ticks is 0.15 s a tick, so nearly the whole win is still to be counted when the
    // skip comes, and a lost remainder would show in the balance.
    Wait(0.25f);
    Press(kReels);
    // Has to be checked before the next Step, which uses the flag up.
    ASSERT_TRUE(Machine()->m_bSkip);
    Step();
    EXPECT_EQ(MoneyBalance(), start - 3000 + 200000) << "the rest of the win at once";
    EXPECT_EQ(g_nLastCreditsWon, 200000u);
    EXPECT_EQ(State(), G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(Machine()->m_pWindfall, nullptr);
    // The spin ends in idle with its total in place of the windfall's cheer; the double-up still
    // offers the win until the next spin.
    PlayUntil(G::STATE_IDLE, 1.0f);
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(Status(), "TOTAL WON 2,000.00");
    EXPECT_TRUE(Machine()->m_pSpinButton->isEnabled());
    EXPECT_TRUE(Machine()->m_pDoubleUpButton->isVisible());
    // A further second shows that idle is where the spin ends, and that the machine doesn't go on
    // to the win loop by itself.
    Wait(1.0f);
    EXPECT_EQ(State(), G::STATE_IDLE);
    ExpectBalanced();
}

TEST_F(MachineControlsTest, InTheWinLoopTheReelsSpinAgainAndTheBetControlsGoToIdle) {
    ASSERT_TRUE(OpenMachine());
    ReachWinLoop();
    Press(kReels);
    EXPECT_EQ(State(), G::STATE_PLACE_BET_ENTER);
    PlayUntil(G::STATE_IDLE);

    // Each press leaves the win loop, so a new win is needed for each control. The loops at the
    // end bring the bet back to 15 lines at index 1, whatever the press changed, so that the
    // rounds start alike.
    for (DesignPoint control : {kBet, kLines, kMaxBet}) {
        ReachWinLoop();
        Press(control);
        EXPECT_EQ(State(), G::STATE_IDLE_ENTER);
        Step(2);
        EXPECT_EQ(State(), G::STATE_IDLE);
        while (g_nNumLines != 15) Tap(kLines);
        while (g_nDenomIndex != 1) Tap(kBet);
    }
}

TEST_F(MachineControlsTest, SubMenuTakesTheTapsWhileItIsOpen) {
    ASSERT_TRUE(OpenMachine());
    Tap(kMenu);
    ASSERT_TRUE(Machine()->m_bSubMenuOpen);
    Tap(kBet);
    // Had the dashboard taken the tap, the index would have wrapped from 1 to 0, as the same tap
    // does at the end of this test.
    EXPECT_EQ(g_nDenomIndex, 1) << "the dashboard ignores the tap";
    EXPECT_FALSE(Machine()->m_bSubMenuOpen) << "which only closes the sub-menu";

    // Sound off and on again, the button showing the current state.
    Tap(kMenu);
    ASSERT_TRUE(Machine()->m_pSoundOnButton->isVisible());
    Tap(kSound);
    EXPECT_TRUE(g_bMute);
    EXPECT_FALSE(Machine()->m_pSoundOnButton->isVisible());
    EXPECT_TRUE(Machine()->m_pSoundOffButton->isVisible());
    // No tap on the menu comes first: the sound button, unlike auto-spin, leaves the sub-menu
    // open.
    Tap(kSound);
    EXPECT_FALSE(g_bMute);
    Tap(kMenu);  // the sub-menu's own menu button closes it
    EXPECT_FALSE(Machine()->m_bSubMenuOpen);
    Tap(kBet);
    EXPECT_EQ(g_nDenomIndex, 0);
}

TEST_F(MachineControlsTest, ExperienceStripShowsAndHidesItsHelpBubble) {
    ASSERT_TRUE(OpenMachine());
    Tap(kExperienceStrip);
    ASSERT_TRUE(Machine()->m_bHelpBubbleShown);
    // The two waits add up to 7.1 s, one check on each side of the 7 s limit.
    Wait(6.5f);
    EXPECT_TRUE(Machine()->m_bHelpBubbleShown);
    Wait(0.6f);
    EXPECT_FALSE(Machine()->m_bHelpBubbleShown) << "hidden a little over 7 s later";
    // The first tap shows the bubble again and the second hides it at once, without the wait.
    Tap(kExperienceStrip);
    Tap(kExperienceStrip);
    EXPECT_FALSE(Machine()->m_bHelpBubbleShown);
}

}  // namespace
