// Boosters as a player uses them: the choice popup in its layouts, each ability from the use button
// to its summary, the summary's texts, the store from the popup and the summary, and the rule that
// decides whether a level awards a booster by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/flow/ChangeBlack.h"
#include "data/state/Money.h"
#include "data/store/StoreCatalog.h"
#include "lobby/Store.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobRadioMenu.h"
#include "tests/features/BoosterTestSupport.h"

namespace {

using namespace featuretest;
using machinetest::kBet;
using machinetest::kLosing;
using machinetest::kThreeLeprechauns;
using machinetest::kThreeScatters;
using machinetest::LabelText;

// This green marks the labels of a booster whose spins are paid for. It is not the pure green (0,
// 255, 0) the experience bar takes, so the two can't share one constant.
const eng::Color3B kBoosterGreen(36, 255, 0);
const eng::Color3B kYellow(255, 255, 0);

// The helpers read the running machine at the moment of the call, so a machine has to be open.
// LabelText and ImageOf give an empty string for a missing node, which lets the tests compare an
// absent label, lock or window text with "".
class BoostersTest : public FeatureTest {
protected:
    std::string Description() const { return LabelText(Machine()->m_pWandDescLabel); }
    std::string Plays() const { return LabelText(Machine()->m_pWandPlaysLabel); }
    // The popup's nodes are all gone.
    void ExpectNoPopup() const {
        // The popup and the summary share m_pWindow, so this check serves after either of them.
        // The summary's m_pWindowText entries are not covered here and are checked where they
        // matter.
        const CSceneGame* m = Machine();
        EXPECT_EQ(m->m_pOverlay, nullptr);
        EXPECT_EQ(m->m_pWindow, nullptr);
        EXPECT_EQ(m->m_pWindowMenu, nullptr);
        EXPECT_EQ(m->m_pBoosterChoiceMenu, nullptr);
        EXPECT_EQ(m->m_pBoosterLock, nullptr);
        EXPECT_EQ(m->m_pBoosterCount, nullptr);
    }
};

// All cases run in one machine, one after the other, so each must close its popup and reach idle
// before the next can open its own. Levels 9 and 10 lie on either side of the point where the
// third ability unlocks.
TEST_F(BoostersTest, PopupShowsTheAbilitiesTheLevelOffersOrTheStoreWithoutBoosters) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    struct Case {
        int level;
        int boosters;
        const char* window;
        bool lock;
        int choices;  // 0: the store window, no radio buttons
        const char* count;
    } cases[] = {
        {9, 3, "ui_booster_window.png", true, 2, "YOU HAVE 3 BOOSTERS"},
        {10, 1, "ui_booster_window.png", false, 3, "YOU HAVE 1 BOOSTER"},
        {10, 0, "ui_wand_window_2.png", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.boosters << " boosters");
        // Experience is kept in hundredths of a point while the level table is in whole points,
        // hence the factor of 100.
        g_nExperience = 100 * GetExperienceForLevel(c.level);
        g_nNumWandsOwned = c.boosters;
        Tap(kBooster);
        // The tap only enters STATE_CHOOSE_WAND_ENTER; the popup is built in the next frame, and
        // the state moves on once that has worked.
        Step();
        ASSERT_EQ(State(), G::STATE_CHOOSE_WAND);
        CSceneGame* m = Machine();
        EXPECT_FALSE(m->m_pSpinButton->isEnabled());
        EXPECT_FALSE(m->m_pBoosterButton->isEnabled());
        EXPECT_EQ(ImageOf(m->m_pWindow), c.window);
        ASSERT_NE(m->m_pOverlay, nullptr);
        EXPECT_EQ(m->m_pOverlay->getOpacity(), 160);
        EXPECT_EQ(m->m_pBoosterLock != nullptr, c.lock);
        EXPECT_EQ(ImageOf(m->m_pBoosterLock), c.lock ? "ui_wand_window_fs_lock.png" : "");
        EXPECT_EQ(LabelText(m->m_pBoosterCount), c.count);
        ASSERT_NE(m->m_pWindowMenu, nullptr);
        EXPECT_EQ(m->m_pWindowMenu->getChildren().size(), 2u) << "back, and use or buy";
        if (c.choices == 0) {
            EXPECT_EQ(m->m_pBoosterChoiceMenu, nullptr);
            EXPECT_TRUE(m->m_pWindow->getChildren().empty()) << "the store window carries its own text";
        } else {
            ASSERT_NE(m->m_pBoosterChoiceMenu, nullptr);
            EXPECT_EQ(m->m_pBoosterChoiceMenu->getChildren().size(), static_cast<size_t>(c.choices));
            ASSERT_NE(m->m_pBoosterChoiceMenu->getSelectedItem(), nullptr);
            EXPECT_EQ(m->m_pBoosterChoiceMenu->getSelectedItem()->getTag(), 0) << "the first ability is on";
            EXPECT_EQ(m->m_nBoosterChoice, 0);
            EXPECT_EQ(ColourOf(m->m_pBoosterCount), eng::Color3B(0, 0, 0));
            // The window holds the same four nodes with and without the lock: at level 9 the third
            // ability is still shown, only its radio button is left out.
            EXPECT_EQ(m->m_pWindow->getChildren().size(), 4u) << "the title and the three abilities";
            // The third place takes a choice only where its button is.
            Tap(kChoice[2]);
            // At level 9 the tap finds no button and the choice stays 0; at level 10 it becomes 2.
            // The tap on the second place then gives 1 in both layouts, which shows that the menu
            // still answers after an ignored tap.
            EXPECT_EQ(m->m_nBoosterChoice, c.choices == 3 ? 2 : 0);
            Tap(kChoice[1]);
            EXPECT_EQ(m->m_nBoosterChoice, 1);
        }
        // Back: the popup goes, nothing is used, the machine idles again.
        Tap(kPopupBack);
        // The choice and the nodes are cleared by the tap itself, before another frame runs; only
        // the return to idle takes the two steps below. The cleared value is -1 because 0 is a
        // real ability.
        EXPECT_EQ(m->m_nBoosterChoice, -1);
        ExpectNoPopup();
        Step(2);
        EXPECT_EQ(State(), G::STATE_IDLE);
        EXPECT_EQ(g_nNumWandsOwned, c.boosters);
        EXPECT_EQ(g_eActiveBoosterType, -1);
        EXPECT_TRUE(m->m_pBoosterButton->isEnabled());
    }
}

// Ten spins with a win on the first and the last, so the summary has to add up wins from both ends
// of the booster. Bets cost 10 x 3,000 = 30,000 credits and the two doubled wins bring 40,000,
// which leaves the balance 10,000 above its start.
TEST_F(BoostersTest, DoubleWinningsForTenSpinsDoublesEveryWinAndSumsThemUp) {
    ASSERT_TRUE(OpenMachineAt(1, 3));
    const unsigned long long start = MoneyBalance();
    UseBooster(0);
    CSceneGame* m = Machine();
    // The booster is taken from the stock when it is used, not when its spins run out.
    EXPECT_EQ(g_nNumWandsOwned, 2);
    EXPECT_EQ(g_eActiveBoosterType, 0);
    EXPECT_EQ(g_nActiveWandSpinsLeft, 10);
    EXPECT_EQ(g_nWinMultiplier, 2);
    EXPECT_EQ(Logged("WandUsed_2x_Wins"), 1u);
    EXPECT_EQ(Description(), "BOOSTER ACTIVE");
    EXPECT_EQ(Plays(), "10 PLAYS REMAINING");
    EXPECT_TRUE(Shows(m->m_pWandDescLabel) && Shows(m->m_pWandPlaysLabel));
    EXPECT_EQ(ColourOf(m->m_pWandDescLabel), kBoosterGreen);
    EXPECT_EQ(ColourOf(m->m_pWandPlaysLabel), kBoosterGreen);
    EXPECT_FALSE(m->m_pBoosterButton->isEnabled()) << "one booster at a time";
    // The multiplier tab slides in, so it is checked only after the slide has had time to finish.
    Wait(0.7f);
    EXPECT_TRUE(Shows(m->m_pMultiplierTab));
    EXPECT_TRUE(Shows(m->m_pAllPaysLabel));
    EXPECT_EQ(LabelText(m->m_pAllPaysLabel), "ALL PAYS 2X");

    // The first spin wins 100.00 at 15 lines, paid twice over.
    ASSERT_TRUE(Spin(kThreeLeprechauns));
    EXPECT_EQ(g_nLastCreditsWon, 20000u);
    // Only the win is doubled: the bet stays 15 lines at 2.00, 3,000 credits.
    EXPECT_EQ(MoneyBalance(), start - 3000 + 20000);
    for (int spin = 2; spin <= 9; ++spin) {
        ASSERT_TRUE(Spin(kLosing));
        // Spin 1 has already left 9, so spin 2 leaves 8 and spin 9 leaves 1, which also brings the
        // singular "PLAY" checked below.
        EXPECT_EQ(g_nActiveWandSpinsLeft, 10 - spin);
    }
    EXPECT_EQ(Plays(), "1 PLAY REMAINING");
    EXPECT_EQ(Description(), "BOOSTER ACTIVE");

    // The tenth: both lines empty once it starts, the summary after it.
    ChooseStops(kThreeLeprechauns);
    // Spin would run straight on to the summary, as it does on a booster's last spin in the tests
    // below. The labels have to be read while the reels turn, so this spin is started and followed
    // by hand.
    Press(machinetest::kSpin);
    ASSERT_TRUE(PlayUntilAny({G::STATE_PLAY}, 2.0f));
    EXPECT_EQ(Description(), "");
    EXPECT_EQ(Plays(), "");
    EXPECT_FALSE(Shows(m->m_pWandDescLabel) || Shows(m->m_pWandPlaysLabel));
    ASSERT_TRUE(PlayUntilWaiting());
    ASSERT_EQ(State(), G::STATE_WAND_SUMMARY);
    // The booster is already over while its summary is open: type and multiplier are reset, and
    // only the summary total lives on until the window is closed.
    EXPECT_EQ(g_eActiveBoosterType, -1);
    EXPECT_EQ(g_nWinMultiplier, 1);
    EXPECT_EQ(ImageOf(m->m_pWindow), "ui_wand_results_window.png");
    EXPECT_EQ(LabelText(m->m_pWindowText[0]), "YOUR BOOSTER EARNED");
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "$400.00");
    EXPECT_EQ(FontOf(m->m_pWindowText[1]), "futura_gold_bold_96.fnt");
    EXPECT_EQ(m->m_pWindowText[2], nullptr);
    EXPECT_TRUE(g_pSoundList[kSoundCongrats]->IsPlaying()) << "the congratulations";
    EXPECT_FALSE(Shows(m->m_pAllPaysLabel)) << "the tab slides out with the booster";
    EXPECT_EQ(MoneyBalance(), start - 10 * 3000 + 40000);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LINE_WIN], 40000u);

    // Back: the save point, then the win loop of the last spin.
    Tap(kSummaryBack);
    EXPECT_EQ(m->m_pWindow, nullptr);
    EXPECT_EQ(m->m_pWindowText[1], nullptr);
    // Closing the summary clears the total, so the next booster starts counting from zero.
    EXPECT_EQ(g_nSummaryWandWinTotal, 0u);
    ASSERT_TRUE(PlayUntilWaiting(2.0f));
    EXPECT_EQ(State(), G::STATE_CYCLE_WINS);
    EXPECT_TRUE(m->m_pBoosterButton->isEnabled());
    ExpectBalanced();
}

// Every spin loses, so the points can come only from the bets. Level 1 starts at zero experience,
// which lets the loop compare absolute values: 6,000 hundredths after the first spin, 90,000 after
// the fifteenth.
TEST_F(BoostersTest, DoubleExperienceForFifteenSpinsTurnsTheBarGreenAndCountsThePoints) {
    ASSERT_TRUE(OpenMachineAt(1, 1));
    UseBooster(1);
    CSceneGame* m = Machine();
    EXPECT_EQ(g_nNumWandsOwned, 0);
    EXPECT_EQ(g_eActiveBoosterType, 1);
    EXPECT_EQ(g_nActiveWandSpinsLeft, 15);
    EXPECT_EQ(g_nExperienceMultiplier, 2);
    EXPECT_EQ(g_nWinMultiplier, 1);
    EXPECT_EQ(Logged("WandUsed_2x_Experience"), 1u);
    EXPECT_EQ(Plays(), "15 PLAYS REMAINING");
    EXPECT_EQ(m->m_pExpBar->getColor(), eng::Color3B(0, 255, 0));
    // The tab announces win multipliers only, and this booster leaves that at 1.
    EXPECT_FALSE(Shows(m->m_pAllPaysLabel));

    for (int spin = 1; spin <= 15; ++spin) {
        ASSERT_TRUE(Spin(kLosing));
        EXPECT_EQ(g_nExperience, static_cast<unsigned long long>(spin) * 2 * 3000) << "spin " << spin;
    }
    ASSERT_EQ(State(), G::STATE_WAND_SUMMARY);
    // 15 spins of 30.00 at twice the experience: 900 points.
    EXPECT_EQ(LabelText(m->m_pWindowText[0]), "YOUR BOOSTER EARNED");
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "900");
    EXPECT_EQ(ColourOf(m->m_pWindowText[1]), eng::Color3B(255, 0, 0));
    EXPECT_EQ(FontOf(m->m_pWindowText[1]), "hatten_white_120.fnt")
        << "the 48 at 2.5 times, made at that size";
    EXPECT_FLOAT_EQ(m->m_pWindowText[1]->getScaleX(), MobLib::g_fCommonScaleX);
    EXPECT_EQ(LabelText(m->m_pWindowText[2]), "EXPERIENCE POINTS");
    EXPECT_EQ(m->m_pExpBar->getColor(), eng::Color3B(255, 0, 0)) << "red again once it ends";
    EXPECT_EQ(g_nExperienceMultiplier, 1);
    Tap(kSummaryBack);
    ASSERT_TRUE(PlayUntilWaiting(2.0f));
    EXPECT_EQ(State(), G::STATE_IDLE) << "the last spin won nothing";
    EXPECT_EQ(g_nSummaryWandExpTotal, 0u);
    ExpectBalanced();
}

TEST_F(BoostersTest, FreeSpinsBoosterPlaysTenSpinsAtAFixedBetWithoutDebitOrExperience) {
    // Level 10 allows 40 lines: 40 lines at 5.00, 200.00 a spin.
    ASSERT_TRUE(OpenMachineAt(10, 1));
    const unsigned long long start = MoneyBalance();
    // Level 10 starts with experience already earned, so the check at the end compares with this
    // value and not with zero.
    const unsigned long long experience = g_nExperience;
    UseBooster(2);
    CSceneGame* m = Machine();
    EXPECT_EQ(g_eActiveBoosterType, 2);
    EXPECT_EQ(g_nActiveWandSpinsLeft, 10);
    EXPECT_EQ(Logged("WandUsed_10_FS_2Dollars"), 1u);
    EXPECT_EQ(g_nNumLines, 40);
    EXPECT_EQ(g_nDenomIndex, 2);
    // 40 lines x 500 credits = 20,000.
    EXPECT_EQ(g_nCreditsBet, 20000u);
    EXPECT_EQ(LabelText(m->m_pLinesLabel), "40");
    EXPECT_EQ(LabelText(m->m_pCreditsPerLineLabel), "5.00");
    EXPECT_EQ(LabelText(m->m_pCreditsBetLabel), "200.00");
    EXPECT_EQ(Description(), "INSTANT FREE SPINS");
    EXPECT_EQ(ColourOf(m->m_pWandDescLabel), kYellow);
    EXPECT_EQ(ColourOf(m->m_pWandPlaysLabel), kYellow);
    for (const CMobButton* button : {m->m_pBetButton, m->m_pLinesButton, m->m_pMaxButton})
        EXPECT_FALSE(button->isEnabled());
    Tap(kBet);
    EXPECT_EQ(g_nDenomIndex, 2) << "the bet is fixed";

    for (int spin = 1; spin <= 10; ++spin) {
        ASSERT_TRUE(Spin(spin == 4 ? kThreeLeprechauns : kLosing));
        EXPECT_EQ(g_nActiveWandSpinsLeft, 10 - spin);
        // After the tenth spin the booster is over and the summary is open, so the lock is checked
        // for spins 1 to 9 only. The winning fourth spin is among them: a win must not free the
        // buttons either.
        if (spin < 10) {
            EXPECT_FALSE(m->m_pMaxButton->isEnabled()) << "spin " << spin;
        }
    }
    ASSERT_EQ(State(), G::STATE_WAND_SUMMARY);
    // Only line 1 pays at these stops: 50 a line at 5.00.
    EXPECT_EQ(MoneyBalance(), start + 25000) << "no bet was taken";
    // These spins count neither as money bet nor as paid spins, so the statistics agree with a
    // balance that only rose.
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 0u);
    EXPECT_EQ(g_dwGameStats.nPaidSpins, 0u);
    EXPECT_EQ(g_nExperience, experience) << "no experience either";
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "$250.00");

    Tap(kSummaryBack);
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}, 2.0f));
    EXPECT_EQ(g_nCreditsBet, 20000u) << "the bet stays where the booster set it";
    EXPECT_EQ(g_nDenomIndex, 2);
    EXPECT_TRUE(m->m_pBetButton->isEnabled());
    ExpectBalanced();
}

// Four boosters for four cases, one used in each. The two money cases sit on the border between
// the fonts: 999,999 credits is still written at 96, one credit more at 64. A total of zero
// changes the title as well as the amount.
TEST_F(BoostersTest, SummaryWritesWhatTheBoosterEarned) {
    ASSERT_TRUE(OpenMachineAt(1, 4));
    struct Case {
        const char* name;
        int choice;
        unsigned long long winsBefore;        // won during the booster's earlier spins
        unsigned long long experienceBefore;  // hundredths of a point
        const char* title;
        const char* amount;
        const char* font;
        const char* points;
    } cases[] = {
        {"nothing", 0, 0, 0, "YOU DIDN'T WIN THIS TIME", "TRY AGAIN", "hatten_white_48.fnt", nullptr},
        {"9,999.99", 0, 999999, 0, "YOUR BOOSTER EARNED", "$9,999.99", "futura_gold_bold_96.fnt", nullptr},
        {"10,000.00", 0, 1000000, 0, "YOUR BOOSTER EARNED", "$10,000.00", "futura_gold_bold_64.fnt", nullptr},
        // The last spin adds 60 points to 3,396.
        {"3456 points", 1, 0, 339600, "YOUR BOOSTER EARNED", "3456", "hatten_white_120.fnt",
         "EXPERIENCE POINTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseBooster(c.choice);
        // The booster's last spin, after the others earned what the case says.
        g_nActiveWandSpinsLeft = 1;
        g_nSummaryWandWinTotal = c.winsBefore;
        g_nSummaryWandExpTotal = c.experienceBefore;
        // A losing spin leaves the win total exactly as the case set it. It still earns
        // experience: 339,600 + 2 x 3,000 = 345,600 hundredths, shown as 3456.
        ASSERT_TRUE(Spin(kLosing));
        ASSERT_EQ(State(), G::STATE_WAND_SUMMARY);
        CSceneGame* m = Machine();
        EXPECT_EQ(LabelText(m->m_pWindowText[0]), c.title);
        EXPECT_EQ(LabelText(m->m_pWindowText[1]), c.amount);
        EXPECT_EQ(FontOf(m->m_pWindowText[1]), c.font);
        EXPECT_EQ(LabelText(m->m_pWindowText[2]), c.points ? c.points : "");
        Tap(kSummaryBack);
        ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}, 2.0f));
    }
    EXPECT_EQ(g_nNumWandsOwned, 0);
}

TEST_F(BoostersTest, PopupWithoutItsArtIsBuiltAgainAndASummaryWithoutItLetsTheGameGoOn) {
    ASSERT_TRUE(OpenMachineAt(1, 1));
    {
        // The images are taken away before the tap, so the very first attempt to build the popup
        // fails too.
        MissingImages missing;
        Tap(kBooster);
        Step(3);
        EXPECT_EQ(State(), G::STATE_CHOOSE_WAND_ENTER) << "tried again at every frame";
        ExpectNoPopup();  // with nothing half-made kept from the tries
        missing.Restore();
        Step();
        EXPECT_EQ(State(), G::STATE_CHOOSE_WAND);
        EXPECT_NE(Machine()->m_pWindow, nullptr);
    }
    // No ability was tapped, so this uses the first one, which is on from the start.
    Tap(kUse);
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}, 1.0f));
    g_nActiveWandSpinsLeft = 1;
    {
        MissingImages missing;
        ChooseStops(kLosing);
        Press(machinetest::kSpin);
        std::vector<int> states;
        // Without its window the summary passes without a tap, so the state at the end would not
        // show that it was reached. Each change of state is recorded, and the checks below look
        // for the summary and the interstitial step on the way to idle.
        ASSERT_TRUE(RunUntilTrue([&] {
            if (states.empty() || states.back() != State()) states.push_back(State());
            return State() == G::STATE_IDLE;
        }));
        EXPECT_NE(std::find(states.begin(), states.end(), G::STATE_WAND_SUMMARY), states.end());
        EXPECT_NE(std::find(states.begin(), states.end(), G::STATE_SHOW_INTERSTITIAL_ENTER), states.end());
        EXPECT_TRUE(g_pSoundList[kSoundCongrats]->IsPlaying()) << "the summary's sound plays all the same";
    }
    ExpectNoPopup();
    EXPECT_EQ(Machine()->m_pWindowText[0], nullptr);
    // The flag has to be cleared even though no summary window was there to be closed.
    EXPECT_FALSE(Machine()->m_bBoosterEnded);
    ExpectBalanced();
}

TEST_F(BoostersTest, BuyOpensTheStoreOnItsBoosterSectionFromThePopupAndFromTheSummary) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    Tap(kBooster);
    Step();
    Press(kPopupBuy);
    EXPECT_EQ(g_eStoreSectionStart, STORE_SECTION_BOOSTERS);
    EXPECT_TRUE(g_bGameOpenStore);
    EXPECT_EQ(State(), G::STATE_EXIT_GAME_WAIT);
    // The store takes the section when its products are in (its own tests follow that).
    ASSERT_TRUE(RunUntil("CSceneStore", -1, 5.0f));
    EXPECT_EQ(g_eStoreSectionStart, STORE_SECTION_BOOSTERS);

    // Back in the machine with a booster that ends: its summary's buy button does the same.
    Back();
    // The machine may be opened again only once the store's scene has gone.
    ASSERT_TRUE(RunUntilTrue([&] { return Screen<CSceneStore>() == nullptr; }, 5.0f));
    ASSERT_TRUE(OpenMachine());
    g_nNumWandsOwned = 1;
    UseBooster(0);
    g_nActiveWandSpinsLeft = 1;
    // The win makes the total 20,000, so the later check for 0 shows that buying clears it just as
    // going back does.
    ASSERT_TRUE(Spin(kThreeLeprechauns));
    ASSERT_EQ(State(), G::STATE_WAND_SUMMARY);
    EXPECT_EQ(g_nSummaryWandWinTotal, 20000u);
    // The first half left the booster section here. Another value is set so that the check after
    // the buy button can't pass on the old one.
    g_eStoreSectionStart = STORE_SECTION_COINS;
    Press(kSummaryBuy);
    EXPECT_EQ(State(), G::STATE_EXIT_GAME_WAIT);
    EXPECT_EQ(Machine()->m_pWindow, nullptr);
    EXPECT_EQ(g_nSummaryWandWinTotal, 0u);
    EXPECT_EQ(g_eStoreSectionStart, STORE_SECTION_BOOSTERS);
    ASSERT_TRUE(RunUntil("CSceneStore", -1, 5.0f));
    ExpectBalanced();
}

TEST_F(BoostersTest, FreeSpinsDoNotUseUpTheBoosterAndPayItsMultiplierToo) {
    ASSERT_TRUE(OpenMachineAt(1, 1));
    UseBooster(0);
    // Three free-spin scatters on the booster's first spin: 2 x 30.00, doubled.
    ASSERT_TRUE(Spin(kThreeScatters));
    EXPECT_EQ(g_nActiveWandSpinsLeft, 9);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SCATTER_WIN], 12000u);
    // "ALL PAYS 6X" stands only while free spins run, so it has to be caught during the run and
    // not looked for afterwards.
    bool sawSix = false;
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (Machine() && Machine()->m_bFreeSpin && LabelText(Machine()->m_pAllPaysLabel) == "ALL PAYS 6X")
                sawSix = true;
            if (State() == G::STATE_FREE_SPIN_SUMMARY)
                m_driver->tap(kFreeSpinSummaryBack.x, kFreeSpinSummaryBack.y);
            // The machine can come back to idle between free spins, so the state alone does not
            // show the end; no respins may be left to play or to pay.
            return g_nRespinsToAward == 0 && g_nRespinsWon == 0 &&
                   (State() == G::STATE_IDLE || State() == G::STATE_CYCLE_WINS);
        },
        120.0f));
    EXPECT_TRUE(sawSix) << "free spins' 3 times the booster's 2";
    // The free spins' stops are not chosen here, so more scatters could add further spins: ten is
    // the least, not the exact number.
    EXPECT_GE(g_dwGameStats.nFreeSpins, 10u);
    // The score card counts the one paid spin and all free spins, while the booster's count below
    // falls by the paid spin alone, from 10 to 9.
    EXPECT_EQ(g_sScoreCardStats.nSpins, 1 + g_dwGameStats.nFreeSpins);
    EXPECT_EQ(g_nActiveWandSpinsLeft, 9) << "only the paid spin counted";
    EXPECT_EQ(g_eActiveBoosterType, 0);
    EXPECT_EQ(Plays(), "9 PLAYS REMAINING");
    ExpectBalanced();
}

}  // namespace
