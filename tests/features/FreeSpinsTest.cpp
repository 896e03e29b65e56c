// Free spins as a player plays them: three free-spin scatters, their presentation, the intro, the run
// with its header, multiplier tab and retriggers, and the summary at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "game/GameGlobals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "slot/LSMachineData.h"
#include "slot/MathModel.h"
#include "tests/features/PickBonusTestSupport.h"

namespace {

using namespace featuretest;

class FreeSpinsTest : public FeatureTest {
protected:
    // Into the machine, a spin with three scatters, its scatter win counted, up to the intro.
    void TriggerRun() {
        ASSERT_TRUE(OpenMachine());
        m_start = MoneyBalance();
        ChooseStops(kThreeScatters);
        Press(kSpin);
        PlayUntil(G::STATE_SCATTER);
        ASSERT_EQ(State(), G::STATE_SCATTER);
        Wait(0.25f);
        Press(kReels);  // the impatient player cuts the scatter short, and with it the count-up
        PlayUntil(G::STATE_FREE_PLAY_IDLE, 10.0f);
        ASSERT_EQ(State(), G::STATE_FREE_PLAY_IDLE);
    }
    // One free spin on `stops` (none: random stops), from idle to its experience state.
    void PlayFreeSpin(const Stops* stops) {
        if (stops) ChooseStops(*stops);
        PlayUntil(G::STATE_PLAY, 10.0f);
        ASSERT_EQ(State(), G::STATE_PLAY);
        ASSERT_TRUE(Machine()->m_bFreeSpin);
        Press(kReels);
        PlayUntil(G::STATE_ADD_EXPERIENCE, 20.0f);
        ASSERT_EQ(State(), G::STATE_ADD_EXPERIENCE);
    }
    // Frames until the idle machine waits for the player (no free spin left to start).
    void PlayUntilWaiting(float seconds = 10.0f) {
        RunUntilTrue([&] { return State() == G::STATE_IDLE && g_nRespinsToAward == 0; }, seconds);
    }
    unsigned long long m_start = 0;
};

bool AnyWinBoxShown(const CSceneGame* m) {
    return std::any_of(std::begin(m->m_pWinBoxes), std::end(m->m_pWinBoxes),
                       [](const CMobSpriteSheet* box) { return box && box->isVisible(); });
}

int AnimatedPositions() {
    int n = 0;
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) n += MobLib::g_nSymbolGridWinFrame[r][k] > 0;
    return n;
}

TEST_F(FreeSpinsTest, RunFromThreeScattersToItsSummary) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    CSceneTorvaneTokensGame* m = Machine();

    // The scatter win: its message, the three scatters animated without win boxes, for 3 s.
    ChooseStops(kThreeScatters);
    Press(kSpin);
    PlayUntil(G::STATE_SCATTER);
    Step();
    EXPECT_EQ(Status(), "3 x FREESPIN WON 60.00");
    EXPECT_EQ(AnimatedPositions(), 3);
    EXPECT_FALSE(AnyWinBoxShown(m));
    Shot("free_spins_scatter");
    Wait(2.8f);
    EXPECT_EQ(State(), G::STATE_SCATTER);
    PlayUntil(G::STATE_COUNT_WIN, 1.0f);
    EXPECT_EQ(g_nGameWin, 6000u) << "twice the total bet, without the free-spin multiplier";

    // Counted before the intro; the intro shows the award and the multiplier for 3.2 s.
    const std::vector<int> toIntro = StatesOf(PlayUntil(G::STATE_FREE_PLAY_IDLE, 20.0f));
    EXPECT_EQ(toIntro, (std::vector<int>{17, 37, 38, 4, 9, 10}));
    EXPECT_EQ(MoneyBalance(), start - 3000 + 6000);
    ASSERT_NE(m->m_pOverlay, nullptr);
    ASSERT_NE(m->m_pWindow, nullptr);
    EXPECT_EQ(m->m_pOverlay->getOpacity(), 160);
    EXPECT_EQ(LabelText(m->m_pWindowText[0]), "10");
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "ALL PAYS 3X");
    EXPECT_TRUE(m->m_pFreeSpinsImage->isVisible());
    EXPECT_EQ(LabelText(m->m_pFreeSpinsLeft), "10");
    EXPECT_FALSE(m->m_pSpinButton->isVisible());
    EXPECT_FALSE(m->m_pStopButton->isEnabled());
    Shot("free_spins_intro");
    Wait(3.0f);
    EXPECT_EQ(State(), G::STATE_FREE_PLAY_IDLE);
    PlayUntil(G::STATE_IDLE, 0.5f);
    EXPECT_EQ(m->m_pOverlay, nullptr);
    EXPECT_EQ(m->m_nFreeSpinsTriggered, 0);

    // Free spin 1 wins three leprechauns on line 1, three times 50 a line; the tab slides in.
    const unsigned long long beforeRun = MoneyBalance();
    ChooseStops(kThreeLeprechauns);
    PlayUntil(G::STATE_PAY);
    EXPECT_EQ(g_nRespinMultiplier, 3);
    EXPECT_EQ(LabelText(m->m_pFreeSpinsLeft), "9");
    EXPECT_EQ(g_nGameWin, 3u * 50u * 200u);
    EXPECT_TRUE(m->m_pAllPaysLabel->isVisible()) << "slid in while the reels turned";
    EXPECT_EQ(LabelText(m->m_pAllPaysLabel), "ALL PAYS 3X");
    Shot("free_spins_run");
    Press(kReels);
    PlayUntil(G::STATE_ADD_EXPERIENCE);
    EXPECT_EQ(MoneyBalance(), beforeRun + 30000) << "no bet; the win counted in";

    // Free spin 2 retriggers: 7 more, no second intro, its scatter pay tripled.
    ChooseStops(kThreeScatters);
    PlayUntil(G::STATE_PAY_ENTER);
    EXPECT_EQ(g_nRespinsToAward, 8 + 7);
    EXPECT_EQ(m->m_nFreeSpinsTriggered, 0);
    PlayUntil(G::STATE_SCATTER);
    Wait(0.25f);
    Press(kReels);
    PlayUntil(G::STATE_COUNT_WIN);
    EXPECT_EQ(g_nGameWin, 3u * 6000u);
    const std::vector<int> after = StatesOf(PlayUntil(G::STATE_PLAY_ENTER));
    EXPECT_EQ(std::count(after.begin(), after.end(), G::STATE_FREE_PLAY_IDLE_ENTER), 0);
    EXPECT_EQ(LabelText(m->m_pFreeSpinsLeft), "14");

    // The rest lose; the summary's save is seen in a fresh state file.
    int played = 2;
    while (g_nRespinsToAward > 0 || State() == G::STATE_PLAY_ENTER) {
        if (g_nRespinsToAward == 0) std::filesystem::remove(DocPath("ud.dat"));
        ASSERT_NO_FATAL_FAILURE(PlayFreeSpin(&kLosing));
        ++played;
        if (g_nRespinsToAward > 0) PlayUntil(G::STATE_PLAY_ENTER);
    }
    EXPECT_EQ(played, 17);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 3000u) << "free spins take no bet";
    EXPECT_EQ(g_nRespinMultiplier, 1);

    // The summary: what the run won and in how many free spins.
    PlayUntil(G::STATE_FREE_SPIN_SUMMARY, 2.0f);
    ASSERT_EQ(State(), G::STATE_FREE_SPIN_SUMMARY);
    EXPECT_TRUE(std::filesystem::exists(DocPath("ud.dat")));
    EXPECT_EQ(LabelText(m->m_pWindowText[0]), "YOU'VE WON");
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "$480.00");
    EXPECT_EQ(LabelText(m->m_pWindowText[2]), "WITH 17 FREE SPINS");
    EXPECT_TRUE(g_bAchievementUnlocked[ACHIEVEMENT_FREE_SPINS]);
    EXPECT_EQ(g_pCurrentMathModel->GetDeckSize(), 0) << "the free-spin deck is put away";
    EXPECT_FALSE(m->m_pSpinButton->isEnabled());
    EXPECT_FALSE(m->m_pStopButton->isVisible());
    Wait(0.7f);
    EXPECT_FALSE(m->m_pMultiplierTab->isVisible()) << "the tab slid out";
    EXPECT_FALSE(m->m_pFreeSpinsImage->isVisible());
    Shot("free_spins_summary");
    Tap(kReels);
    EXPECT_EQ(State(), G::STATE_FREE_SPIN_SUMMARY) << "only its button closes the summary";
    Tap(kSummaryBack);
    EXPECT_EQ(m->m_pWindow, nullptr);
    PlayUntil(G::STATE_IDLE, 2.0f);
    EXPECT_EQ(g_nSummaryFreespinCount, 0);
    EXPECT_EQ(g_nSummaryFreespinTotal, 0u);
    EXPECT_FALSE(m->m_bLastFreeSpin);

    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 48000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SCATTER_WIN], 6000u);
    EXPECT_EQ(MoneyBalance(), start - 3000 + 6000 + 48000);
    EXPECT_EQ(g_dwGameStats.nFreeSpins, 17u);
    ExpectBalanced();
}

TEST_F(FreeSpinsTest, RetriggersAddSevenUpToFiftyNinePending) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    struct Case {
        int pending;  // free spins still to come while the retriggering spin plays
        int added;
    } cases[] = {{8, 7}, {52, 7}, {55, 4}, {58, 1}};
    unsigned long long won = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << " pending");
        ASSERT_TRUE(State() == G::STATE_IDLE_ENTER || State() == G::STATE_IDLE) << State();
        g_nRespinsWon = 10;
        g_nRespinsToAward = c.pending + 1;  // idle starts one of them
        const unsigned long long awarded = g_sScoreCardStats.nFreeSpinsWon;
        ChooseStops(kThreeScatters);
        PlayUntil(G::STATE_PAY_ENTER);
        EXPECT_EQ(g_nRespinsToAward, c.pending + c.added);
        EXPECT_EQ(g_nRespinsWon, c.added);
        EXPECT_EQ(g_sScoreCardStats.nFreeSpinsWon, awarded + static_cast<unsigned>(c.added));
        EXPECT_EQ(Machine()->m_nFreeSpinsTriggered, 0);
        Machine()->m_bSkip = true;
        PlayUntil(G::STATE_COUNT_WIN);
        Machine()->m_bSkip = true;
        const std::vector<int> states = StatesOf(PlayUntil(G::STATE_IDLE_ENTER));
        EXPECT_EQ(std::count(states.begin(), states.end(), G::STATE_FREE_PLAY_IDLE_ENTER), 0);
        won += 3 * 6000;
    }
    EXPECT_EQ(MoneyBalance(), start + won);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], won);
    ExpectBalanced();
}

TEST_F(FreeSpinsTest, RunThatWinsNothingEndsWithoutSummaryAndTheTabSlidesOut) {
    ASSERT_NO_FATAL_FAILURE(TriggerRun());
    std::vector<int> states;
    for (int i = 0; i < 10; ++i) {
        ASSERT_NO_FATAL_FAILURE(PlayFreeSpin(&kLosing));  // chosen stops: no deck spin either
        for (int s : StatesOf(PlayUntil(G::STATE_IDLE_ENTER))) states.push_back(s);
    }
    EXPECT_EQ(std::count(states.begin(), states.end(), G::STATE_FREE_SPIN_SUMMARY_ENTER), 0);
    PlayUntilWaiting();
    Wait(0.7f);
    CSceneTorvaneTokensGame* m = Machine();
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(g_nRespinMultiplier, 1);
    EXPECT_FALSE(m->m_bMultiplierTabShown);
    EXPECT_FALSE(m->m_pMultiplierTab->isVisible());
    EXPECT_FALSE(m->m_pAllPaysLabel->isVisible());
    EXPECT_FALSE(m->m_pFreeSpinsImage->isVisible());
    EXPECT_FALSE(m->m_bLastFreeSpin);
    EXPECT_EQ(MoneyBalance(), m_start - 3000 + 6000);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 0u);
    ExpectBalanced();
}

TEST_F(FreeSpinsTest, RetriggerOnTheLastFreeSpinPlaysOnAndTheSummaryComesOnceAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(TriggerRun());
    CSceneTorvaneTokensGame* m = Machine();
    std::vector<int> states;
    auto playOne = [&](const Stops& stops) {
        ASSERT_NO_FATAL_FAILURE(PlayFreeSpin(&stops));
        for (int s : StatesOf(PlayUntil(G::STATE_IDLE_ENTER, 20.0f))) states.push_back(s);
    };
    for (int i = 0; i < 9; ++i) ASSERT_NO_FATAL_FAILURE(playOne(kLosing));
    // The tenth and last free spin brings three scatters: 7 more, the same run.
    ASSERT_NO_FATAL_FAILURE(playOne(kThreeScatters));
    EXPECT_EQ(std::count(states.begin(), states.end(), G::STATE_FREE_SPIN_SUMMARY_ENTER), 0)
        << "no summary while free spins are left to play";
    EXPECT_EQ(std::count(states.begin(), states.end(), G::STATE_FREE_PLAY_IDLE_ENTER), 0)
        << "no second intro";
    EXPECT_EQ(g_nRespinsToAward, 7);
    EXPECT_EQ(g_nSummaryFreespinTotal, 3u * 6000u);
    EXPECT_EQ(g_nSummaryFreespinCount, 10);
    EXPECT_GT(g_pCurrentMathModel->GetDeckSize(), 0) << "the run keeps its deck";
    for (int i = 0; i < 7; ++i) ASSERT_NO_FATAL_FAILURE(playOne(kLosing));
    PlayUntil(G::STATE_FREE_SPIN_SUMMARY, 2.0f);
    ASSERT_EQ(State(), G::STATE_FREE_SPIN_SUMMARY);
    EXPECT_EQ(LabelText(m->m_pWindowText[1]), "$180.00");
    EXPECT_EQ(LabelText(m->m_pWindowText[2]), "WITH 17 FREE SPINS");
    EXPECT_EQ(g_dwGameStats.nFreeSpins, 17u);
    Tap(kSummaryBack);
    PlayUntilWaiting();
    EXPECT_EQ(MoneyBalance(), m_start - 3000 + 6000 + 18000);
    ExpectBalanced();
}

TEST_F(FreeSpinsTest, WinningsBoosterDuringFreeSpinsShowsSixAndTheTabStaysUntilOne) {
    ASSERT_TRUE(OpenMachine());
    CSceneTorvaneTokensGame* m = Machine();
    // A winnings booster doubles every win and shows the tab, as the booster's start does.
    g_nWinMultiplier = 2;
    m->StartMultiplierTab(true);
    m->UpdateAllPays();
    Wait(0.7f);
    EXPECT_EQ(LabelText(m->m_pAllPaysLabel), "ALL PAYS 2X");
    EXPECT_TRUE(m->m_pAllPaysLabel->isVisible());

    const unsigned long long start = MoneyBalance();
    ChooseStops(kThreeScatters);
    Press(kSpin);
    PlayUntil(G::STATE_COUNT_WIN);
    EXPECT_EQ(g_nGameWin, 2u * 6000u);
    m->m_bSkip = true;
    PlayUntil(G::STATE_IDLE, 20.0f);
    ChooseStops(kThreeLeprechauns);
    PlayUntil(G::STATE_PAY);
    EXPECT_EQ(LabelText(m->m_pAllPaysLabel), "ALL PAYS 6X");
    EXPECT_TRUE(m->m_pMultiplierTab->isVisible());
    EXPECT_EQ(g_nGameWin, 6u * 10000u);
    Press(kReels);
    for (int i = 1; i < 10; ++i) {
        PlayUntil(G::STATE_PLAY_ENTER, 20.0f);
        ASSERT_NO_FATAL_FAILURE(PlayFreeSpin(&kLosing));
    }
    // The run's summary, closed; the booster's 2 remains on the tab.
    PlayUntil(G::STATE_FREE_SPIN_SUMMARY, 5.0f);
    ASSERT_EQ(State(), G::STATE_FREE_SPIN_SUMMARY);
    Tap(kSummaryBack);
    PlayUntilWaiting();
    Wait(0.7f);
    EXPECT_TRUE(m->m_bMultiplierTabShown);
    EXPECT_TRUE(m->m_pMultiplierTab->isVisible());
    EXPECT_EQ(LabelText(m->m_pAllPaysLabel), "ALL PAYS 2X");
    // The booster ends: the tab slides out.
    g_nWinMultiplier = 1;
    m->UpdateAllPays();
    Wait(0.7f);
    EXPECT_FALSE(m->m_pMultiplierTab->isVisible());
    EXPECT_EQ(MoneyBalance(), start - 3000 + 12000 + 60000);
    ExpectBalanced();
}

TEST_F(FreeSpinsTest, TabThatSlidesInAfterTheMultiplierFellToOneSlidesOutAgain) {
    // The last free spin's count-up, left for the lobby: the multiplier is still 3 when the machine
    // is built again, so the tab slides in, and idle finds the run over while it slides.
    ASSERT_TRUE(OpenMachine());
    g_nRespinsWon = 10;
    g_nRespinsToAward = 1;
    ChooseStops(kThreeLeprechauns);
    PlayUntil(G::STATE_COUNT_WIN);
    ASSERT_EQ(g_nRespinMultiplier, 3);
    Back();
    ASSERT_TRUE(OpenMachine());
    CSceneTorvaneTokensGame* m = Machine();
    Wait(1.5f);
    EXPECT_EQ(g_nRespinMultiplier, 1);
    EXPECT_FALSE(m->m_bMultiplierTabShown);
    EXPECT_FALSE(m->m_pMultiplierTab->isVisible());
    EXPECT_FALSE(m->m_pAllPaysLabel->isVisible());
    ExpectBalanced();
}

// A pick bonus on free spin 1 or 2 is a win of the run, so the third free spin is not dealt from
// the free-spin deck; with nothing won, the same losing stops are. The third spin's stops are drawn
// from one seed in every case.
struct ThirdSpinCase {
    const char* name;
    int bonusOnSpin;  // 0: none
};

void PrintTo(const ThirdSpinCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdFreeSpinTest : public FreeSpinsTest, public testing::WithParamInterface<ThirdSpinCase> {};

TEST_P(ThirdFreeSpinTest, PickBonusWonEarlierCountsAsAWinForTheThirdSpinDeck) {
    constexpr unsigned kThirdSpinSeed = 4;
    const unsigned bonusSeed = FindDrawSeed(3, [](const B& b) { return b.m_nRounds == 1; });
    ASSERT_NE(bonusSeed, 0u);
    ASSERT_NO_FATAL_FAILURE(TriggerRun());
    PlayUntil(G::STATE_IDLE);
    for (int spin = 1; spin <= 2; ++spin) {
        if (spin != GetParam().bonusOnSpin) {
            ASSERT_NO_FATAL_FAILURE(PlayFreeSpin(&kLosing));
            PlayUntil(G::STATE_IDLE_ENTER);
            continue;
        }
        ChooseStops(kThreeBonus);
        PlayUntil(G::STATE_BONUS_ENTER, 20.0f);
        ASSERT_EQ(State(), G::STATE_BONUS_ENTER);
        OpenBonusWithSeed(bonusSeed);
        const unsigned long long total = g_nBonusTotal;
        ASSERT_TRUE(PlayBonus(InOrder()));
        // Back in a new machine: still the same free spin, its award tripled and counted for the run.
        CSceneTorvaneTokensGame* m = Machine();
        EXPECT_TRUE(m->m_bFreeSpin);
        EXPECT_EQ(LabelText(m->m_pFreeSpinsLeft), std::to_string(10 - spin));
        EXPECT_TRUE(m->m_pFreeSpinsImage->isVisible());
        EXPECT_EQ(g_nLastCreditsWon + g_nGameWin, 3u * total * 200u);
        m->m_bSkip = true;
        PlayUntil(G::STATE_ADD_EXPERIENCE);
        EXPECT_EQ(g_nSummaryFreespinTotal, 3u * total * 200u);
        EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 3u * total * 200u);
        EXPECT_EQ(g_dwGameStats.nIn[MONEY_PICK_BONUS], 0u);
        PlayUntil(G::STATE_IDLE_ENTER, 20.0f);
    }
    // The third free spin, on random stops that lose.
    PlayUntil(G::STATE_PLAY_ENTER);
    ASSERT_EQ(State(), G::STATE_PLAY_ENTER);
    ASSERT_EQ(g_nRespinsWon - g_nRespinsToAward, 3);
    MobSeedRandom(kThirdSpinSeed);
    Step();
    ASSERT_EQ(State(), G::STATE_PLAY);
    int stops[5];
    for (int r = 0; r < 5; ++r) stops[r] = MobLib::g_pReels->GetReelStop(r);
    bool dealt = false;
    for (const CMobDeckEntry& e : g_sLS_FreeSpinDeck92) dealt |= std::equal(stops, stops + 4, e.nReelStops);
    if (GetParam().bonusOnSpin != 0) {
        EXPECT_FALSE(dealt);
        EXPECT_FALSE(Machine()->EvaluateWin(true, false)) << "the seed must draw losing stops";
    } else {
        EXPECT_TRUE(dealt) << "with nothing won yet, losing stops are replaced on reels 1 to 4";
    }
    Press(kReels);
    PlayUntil(G::STATE_ADD_EXPERIENCE, 20.0f);
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Runs, ThirdFreeSpinTest,
                         testing::Values(ThirdSpinCase{"BonusOnFirstSpin", 1},
                                         ThirdSpinCase{"BonusOnSecondSpin", 2},
                                         ThirdSpinCase{"NothingWon", 0}),
                         [](const testing::TestParamInfo<ThirdSpinCase>& p) { return p.param.name; });

}  // namespace
