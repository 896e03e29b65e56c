// The random features of losing spins, played as a player plays them: losing spins on chosen stops,
// the feature draw of state 24 steered by the seed of the game's random source, and what the player
// then sees and gets: the trigger thresholds, the experience feature's symbols, labels and count, the
// big-win feature's pieces, strip and jackpot, and the strips given back before the next spin counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "game/RandomFeatures.h"
#include "machine/MachineSession.h"
#include "moblib/reels/MobReels.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Director.h"
#include "slot/Random.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;

constexpr DesignPoint kProgressiveTab{512, 600};
constexpr int kBonusXPSymbol = 12;
constexpr int kBigWinSymbol = 15;

// One draw of MobRandom(n) and the answers a case wants from it.
struct Draw {
    unsigned long n;
    std::function<bool(unsigned long)> wanted;
};
Draw Any(unsigned long n) {
    return {n, [](unsigned long) { return true; }};
}
Draw Between(unsigned long n, unsigned long low, unsigned long high) {
    return {n, [=](unsigned long v) { return v >= low && v <= high; }};
}

int Pieces() {
    return std::accumulate(std::begin(g_nBigWinCount), std::end(g_nBigWinCount), 0);
}

// Every live strip is the active reel set's own strip again, and no reel is left restoring.
::testing::AssertionResult StripsAreTheReelSets() {
    const SMobReelData* set = g_pCurrentMathModel->GetActiveReelData();
    for (int r = 0; r < 5; ++r) {
        for (int p = 0; p < set->nReelLength[r]; ++p)
            if (MobLib::g_nReelTable[r][p] != set->nStrip[r][p])
                return ::testing::AssertionFailure()
                       << "reel " << r + 1 << " position " << p << " shows " << MobLib::g_nReelTable[r][p];
        if (MobLib::g_bReplaceReel[r])
            return ::testing::AssertionFailure() << "reel " << r + 1 << " restoring";
    }
    return ::testing::AssertionSuccess();
}

class RandomFeaturesTest : public MachineTest {
protected:
    // Seeds the game's random source so that its next draws answer what `draws` want, in order.
    static void ArrangeDraws(const std::vector<Draw>& draws) {
        for (unsigned seed = 1; seed < 1000000; ++seed) {
            MobSeedRandom(seed);
            bool fits = true;
            for (const Draw& d : draws) fits = fits && d.wanted(MobRandom(d.n));
            if (!fits) continue;
            MobSeedRandom(seed);
            return;
        }
        FAIL() << "no seed gives these draws";
    }

    // A losing spin on chosen stops up to its no-win state (24), whose draws are then arranged; the
    // states it walks through from there up to `until`.
    std::vector<int> LosingSpin(const std::vector<Draw>& draws, int until = G::STATE_IDLE,
                                float seconds = 30.0f) {
        ChooseStops(kLosing);
        Press(kSpin);
        PlayUntil(G::STATE_NO_WIN_ENTER);
        EXPECT_EQ(State(), G::STATE_NO_WIN_ENTER);
        ArrangeDraws(draws);
        return StatesOf(PlayUntil(until, seconds));
    }
    static bool Visited(const std::vector<int>& states, int state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("TORVANE_SHOTS");
        if (dir) m_driver->screenshot(std::string(dir) + "/" + name + ".png");
    }
};

// ---- The trigger ---------------------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    bool features;
    int countBefore;     // losing spins gathered before this one
    unsigned long wait;  // the draw MobRandom(5): at least 4 + this many losing spins are needed
    bool drawn;          // the feature draw takes place
};

class FeatureTriggerTest : public RandomFeaturesTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(FeatureTriggerTest, LosingSpinsReachTheDrawAfterFourToEight) {
    const TriggerCase& c = GetParam();
    ASSERT_TRUE(OpenMachine());
    g_bEnableFeatures = c.features;
    g_nNoWinCount = c.countBefore;
    CSceneGame* m = Machine();
    m->m_nFeatureValue = 1000;
    const unsigned long long bet = g_nCreditsBet;

    // A draw that takes place lands on the types that start no feature.
    const std::vector<int> states =
        LosingSpin({Between(5, c.wait, c.wait), Between(1500, 1000, 1299)}, G::STATE_IDLE);
    EXPECT_FALSE(Visited(states, G::STATE_SYMBOL_SWAP_IN_ENTER));
    EXPECT_TRUE(Visited(states, G::STATE_ADD_EXPERIENCE_ENTER));
    EXPECT_EQ(m->m_eFeature, -1);
    if (!c.features) {
        EXPECT_EQ(g_nNoWinCount, c.countBefore) << "nothing is counted with features off";
        EXPECT_EQ(m->m_nFeatureValue, 1000u) << "nor gathered";
    } else {
        EXPECT_EQ(m->m_nFeatureValue, 1000u + bet);
        EXPECT_EQ(g_nNoWinCount, c.drawn ? 0 : c.countBefore + 1);
    }
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Thresholds, FeatureTriggerTest,
                         ::testing::Values(TriggerCase{"FeaturesOff", false, 7, 0, false},
                                           TriggerCase{"ThirdLosingSpinNeverDraws", true, 2, 0, false},
                                           TriggerCase{"FourthDrawsWhenTheWaitIsFour", true, 3, 0, true},
                                           TriggerCase{"FourthWaitsWhenTheWaitIsFive", true, 3, 1, false},
                                           TriggerCase{"EighthAlwaysDraws", true, 7, 4, true},
                                           TriggerCase{"PastEightAlwaysDraws", true, 11, 4, true}),
                         [](const ::testing::TestParamInfo<TriggerCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- The experience feature ----------------------------------------------------------------------

TEST_F(RandomFeaturesTest, BetsOf599GatheredGiveNoFeatureAndNinetyNineStayGathered) {
    ASSERT_TRUE(OpenMachine());
    Tap(kBet);    // past the level's highest bet index: 1.00 a line
    Tap(kLines);  // past the level's 15 lines: 5
    ASSERT_EQ(g_nCreditsBet, 500u);
    g_nNoWinCount = 7;
    CSceneGame* m = Machine();
    m->m_nFeatureValue = 99;

    const std::vector<int> states = LosingSpin({Any(5), Between(1500, 0, 999)});
    EXPECT_FALSE(Visited(states, G::STATE_SYMBOL_SWAP_IN_ENTER));
    EXPECT_EQ(m->m_nFeatureValue, 99u) << "599 / 6";
    EXPECT_EQ(g_nNoWinCount, 0);
    ExpectBalanced();
}

TEST_F(RandomFeaturesTest, BetsOf30000GatheredSwapTwoSymbolsOfTwentyFivePoints) {
    ASSERT_TRUE(OpenMachine());
    g_nNoWinCount = 7;
    CSceneGame* m = Machine();
    m->m_nFeatureValue = 30000 - g_nCreditsBet;
    const unsigned long long balance = MoneyBalance() - g_nCreditsBet;
    const unsigned long long experience = g_nExperience;

    LosingSpin({Any(5), Between(1500, 0, 999), Between(15, 4, 4)}, G::STATE_SYMBOL_SWAP_IN);
    ASSERT_EQ(State(), G::STATE_SYMBOL_SWAP_IN);
    EXPECT_EQ(m->m_eFeature, 0);
    EXPECT_EQ(m->m_nFeatureCount, 2);
    EXPECT_EQ(m->m_nFeatureValue, 2500u) << "30000 / 12, rounded up to 500";
    const sMobLineWinInfo& rec = m->LineWins()[0];
    EXPECT_EQ(rec.nLine, 4) << "line 5, drawn among the 15 played";
    EXPECT_EQ(rec.nSymbol, kBonusXPSymbol);
    EXPECT_EQ(rec.nCount, 2);
    EXPECT_EQ(rec.nCredits, 0u);

    // The symbols swap in 0.4 s after the explosions start, on the line's rows of reels 1 and 2.
    const int rows[2] = {g_nLineSymbolIntersection[4][0], g_nLineSymbolIntersection[4][1]};
    const int before[3] = {MobLib::g_nSymbolGrid[0][rows[0]], MobLib::g_nSymbolGrid[1][rows[1]],
                           MobLib::g_nSymbolGrid[2][g_nLineSymbolIntersection[4][2]]};
    Wait(0.3f);
    EXPECT_EQ(MobLib::g_nSymbolGrid[0][rows[0]], before[0]) << "not yet";
    ASSERT_TRUE(RunUntilTrue([&] { return m->m_bSwapped[0]; }, 1.0f));
    EXPECT_TRUE(m->m_bSwapped[1]) << "every symbol swaps in the same frame";
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(MobLib::g_nSymbolGrid[j][rows[j]], kBonusXPSymbol);
        EXPECT_EQ(MobLib::g_nReplaceSymbolGrid[j][rows[j]], before[j]);
        const int p =
            (MobLib::g_pReels->GetReelStop(j) + rows[j]) % (MobLib::g_pReels->GetReelLastPosition(j) + 1);
        EXPECT_EQ(MobLib::g_nReelTable[j][p], kBonusXPSymbol) << "the reel shows it";
        ASSERT_NE(m->m_pXPLabels[j], nullptr);
        EXPECT_EQ(LabelText(m->m_pXPLabels[j]), "25");
    }
    EXPECT_EQ(MobLib::g_nSymbolGrid[2][g_nLineSymbolIntersection[4][2]], before[2]) << "only two symbols";
    EXPECT_EQ(MobLib::g_nSymbolGridWinBox[0][rows[0]], 1);
    Step(3);
    Shot("xp_swapped");

    // The count: 50 points, in 4 ticks of 12.5 (and a last one that adds the rest, nothing here).
    std::vector<unsigned long long> ticks;
    unsigned long long last = g_nExperience;
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (g_nExperience != last) ticks.push_back(g_nExperience - last);
            last = g_nExperience;
            if (State() == G::STATE_FEATURE_EXPERIENCE && ticks.size() == 2) Shot("xp_count");
            return State() == G::STATE_SYMBOL_SWAP_OUT_ENTER;
        },
        5.0f));
    // Meanwhile the amounts flew to the experience percentage (0.6 s still, then 0.6 s on the way).
    for (int j = 0; j < 2; ++j) {
        ASSERT_NE(m->m_pXPLabels[j], nullptr) << "the labels stay until the swap out";
        const eng::Vec2 at = m->m_pXPLabels[j]->getPosition(), target = MobDesignPoint(940, 33);
        EXPECT_NEAR(at.x, target.x, 0.5f);
        EXPECT_NEAR(at.y, target.y, 0.5f);
    }
    EXPECT_EQ(Status(), "50 BONUS XP WON");
    EXPECT_EQ(ticks, (std::vector<unsigned long long>{1250, 1250, 1250, 1250}));
    EXPECT_EQ(g_nExperience, experience + 5000) << "50 points before the spin's own";
    EXPECT_FALSE(GameMachineSession().LevelUpPending());

    // The swap out gives the symbols back and the spin ends with its own experience.
    const std::vector<int> states = StatesOf(PlayUntil(G::STATE_IDLE));
    EXPECT_EQ(states, (std::vector<int>{27, 28, 37, 38, 4, 8}));
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(MobLib::g_nSymbolGrid[j][rows[j]], before[j]);
        EXPECT_EQ(m->m_pXPLabels[j], nullptr);
    }
    EXPECT_EQ(rec.nCount, 0);
    EXPECT_EQ(m->m_eFeature, -1);
    EXPECT_EQ(m->m_fWinAnimTime, 3.0f);
    EXPECT_EQ(m->m_nFeatureValue, 0u) << "gathering starts again";
    EXPECT_EQ(g_nExperience, experience + 5000 + g_nCreditsBet);
    EXPECT_EQ(MoneyBalance(), balance) << "experience only";
    EXPECT_TRUE(StripsAreTheReelSets());
    ExpectBalanced();
}

TEST_F(RandomFeaturesTest, BonusExperiencePastTheLevelShowsTheLevelUpAfterTheSpin) {
    ASSERT_TRUE(OpenMachine());
    g_nNoWinCount = 7;
    g_nExperience = 100 * GetExperienceForLevel(2) - 100;  // a point short of level 2
    Machine()->m_nFeatureValue = 30000 - g_nCreditsBet;

    const std::vector<int> states =
        LosingSpin({Any(5), Between(1500, 0, 999), Any(15)}, G::STATE_LEVEL_UP_POPUP_ENTER);
    EXPECT_TRUE(Visited(states, G::STATE_FEATURE_EXPERIENCE));
    EXPECT_EQ(State(), G::STATE_LEVEL_UP_POPUP_ENTER) << "the level was reached before state 37 noted it";
    EXPECT_EQ(GetLevel(), 2);
    ExpectBalanced();
}

// ---- The big-win feature and the jackpot --------------------------------------------------------

struct PiecesCase {
    const char* name;
    int before[kNumDenoms];  // pieces by bet index before the spin
    unsigned long draw;      // MobRandom(101): 0-59 one piece, 60-89 two, 90-100 three
    int swapped;             // symbols swapped
    int after;               // pieces gathered after the feature (the jackpot clears them)
    bool jackpot;
};

class BigWinPiecesTest : public RandomFeaturesTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(BigWinPiecesTest, PiecesGatherByBetIndexAndTwentyPayTheJackpot) {
    const PiecesCase& c = GetParam();
    ASSERT_TRUE(OpenMachine());
    std::copy(std::begin(c.before), std::end(c.before), g_nBigWinCount);
    g_nNoWinCount = 7;
    // Bets of 1,234,500 credits since the last jackpot once this spin's bet is placed.
    g_nBigWins[g_nDenomIndex] = 1234500 - g_nCreditsBet;
    CSceneGame* m = Machine();
    const unsigned long long balance = MoneyBalance() - g_nCreditsBet;
    const unsigned long long jackpotsBefore = g_dwGameStats.nIn[MONEY_JACKPOT];

    LosingSpin({Any(5), Between(1500, 1300, 1499), Between(101, c.draw, c.draw), Any(15)},
               G::STATE_FEATURE_BIG_WIN);
    ASSERT_EQ(State(), G::STATE_FEATURE_BIG_WIN);
    EXPECT_EQ(m->m_eFeature, 3);
    EXPECT_EQ(m->m_nFeatureCount, c.swapped);
    EXPECT_EQ(m->LineWins()[0].nSymbol, kBigWinSymbol);
    for (int j = 0; j < 5; ++j) {
        const int row = g_nLineSymbolIntersection[m->LineWins()[0].nLine][j];
        EXPECT_EQ(MobLib::g_nSymbolGrid[j][row] == kBigWinSymbol, j < c.swapped) << "reel " << j + 1;
    }
    // The strip rises with the pieces and the jackpot it stands at.
    const int shown = c.jackpot ? 20 : c.after;
    EXPECT_TRUE(m->m_bProgressiveShown);
    EXPECT_EQ(LabelText(m->m_pProgressiveCount), std::to_string(shown) + " / 20");
    EXPECT_EQ(LabelText(m->m_pProgressiveAmount), "$123.45");
    Wait(1.0f);
    Shot(c.jackpot ? "bigwin_jackpot_strip" : "bigwin_strip");

    // It shows for 4 s, then drops by itself.
    float shownFor = 1.0f;
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (State() != G::STATE_FEATURE_BIG_WIN) return true;
            shownFor += m_driver->settings().frameTime;
            return false;
        },
        5.0f));
    EXPECT_NEAR(shownFor, 4.0f, 0.05f);
    EXPECT_FALSE(m->m_bProgressiveShown);

    if (c.jackpot) {
        ASSERT_EQ(State(), G::STATE_COUNT_WIN);
        EXPECT_EQ(g_nGameWin, 12345u) << "1 % of the bets";
        EXPECT_EQ(Status(), "PROGRESSIVE JACKPOT WON 123.45");
        EXPECT_EQ(Pieces(), 0);
        EXPECT_EQ(std::accumulate(std::begin(g_nBigWins), std::end(g_nBigWins), 0ULL), 0u);
        EXPECT_EQ(m->m_nCountStep, 12345u / 80) << "counted up as a win of 64 times the bet";
        Step(6);
        Shot("jackpot_countup");
    }
    const std::vector<int> states =
        StatesOf(PlayUntil(c.jackpot ? G::STATE_CYCLE_WINS : G::STATE_IDLE, 30.0f));
    EXPECT_TRUE(Visited(states, G::STATE_SYMBOL_SWAP_OUT));
    EXPECT_EQ(MoneyBalance(), balance + (c.jackpot ? 12345u : 0u));
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_JACKPOT] - jackpotsBefore, c.jackpot ? 12345u : 0u);
    EXPECT_EQ(Pieces(), c.after);
    EXPECT_EQ(LabelText(m->m_pProgressiveCount), std::to_string(c.after) + " / 20");
    EXPECT_EQ(LabelText(m->m_pProgressiveAmount), c.jackpot ? "$0.00" : "$123.45");
    if (c.jackpot) {
        EXPECT_EQ(LabelText(m->m_pWinLabel), "123.45");
    }
    EXPECT_EQ(m->m_eFeature, -1);
    EXPECT_TRUE(StripsAreTheReelSets());
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, BigWinPiecesTest,
    ::testing::Values(
        // 12 and a draw of 3: 15 of 20 shown, no jackpot.
        PiecesCase{"TwelveAndThree", {0, 12}, 95, 3, 15, false},
        // Pieces of other bet indexes count towards the 20, and the draw adds to this spin's index.
        PiecesCase{"SpreadOverBetIndexes", {4, 2, 0, 5}, 10, 1, 12, false},
        // 19 and a draw of 2: only the 20th piece is swapped, and the jackpot pays.
        PiecesCase{"NineteenAndTwo", {0, 19}, 70, 1, 0, true},
        // 20 already gathered (a jackpot not paid): one piece, and the jackpot pays.
        PiecesCase{"TwentyAlready", {10, 0, 10}, 0, 1, 0, true}),
    [](const ::testing::TestParamInfo<PiecesCase>& p) { return std::string(p.param.name); });

// ---- The strips, the next spin and the strip's tap ----------------------------------------------

TEST_F(RandomFeaturesTest, TheNextSpinCountsTheReelSetsOwnSymbols) {
    ASSERT_TRUE(OpenMachine());
    g_nNoWinCount = 7;
    CSceneGame* m = Machine();
    m->m_nFeatureValue = 63000 - g_nCreditsBet;
    LosingSpin({Any(5), Between(1500, 0, 999), Any(15)}, G::STATE_FEATURE_EXPERIENCE);
    ASSERT_EQ(m->m_nFeatureCount, 3) << "63000 / 6 is 10500";
    EXPECT_EQ(m->m_nFeatureTotal, 3u * 3500u) << "63000 / 18, three times";
    EXPECT_FALSE(StripsAreTheReelSets()) << "the swapped symbols stand on the live strips";
    for (int j = 0; j < 5; ++j) EXPECT_EQ(MobLib::g_bReplaceReel[j], j < 3) << "reel " << j + 1;

    // The feature runs out, and the next spin stops on the reel set's own symbols.
    PlayUntil(G::STATE_IDLE);
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", G::STATE_PLAY));
    EXPECT_TRUE(StripsAreTheReelSets());
    PlayUntil(G::STATE_IDLE);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_LT(MobLib::g_nSymbolGrid[r][k], kBonusXPSymbol) << r << "," << k;
    ExpectBalanced();
}

TEST_F(RandomFeaturesTest, LeavingDuringAFeatureLeavesNothingOnTheNextMachine) {
    ASSERT_TRUE(OpenMachine());
    g_nNoWinCount = 7;
    Machine()->m_nFeatureValue = 27000;
    LosingSpin({Any(5), Between(1500, 0, 999), Any(15)}, G::STATE_FEATURE_EXPERIENCE);
    ASSERT_EQ(Machine()->m_nFeatureCount, 2);

    Back();
    ASSERT_TRUE(OpenMachine());
    EXPECT_TRUE(StripsAreTheReelSets());
    EXPECT_EQ(Machine()->m_nFeatureValue, 0u) << "gathering starts again in a new machine";
    EXPECT_EQ(Machine()->m_eFeature, -1);
    ExpectBalanced();
}

TEST_F(RandomFeaturesTest, ATapOnTheStripRaisesItAndASecondDropsItAtOnce) {
    ASSERT_TRUE(OpenMachine());
    CSceneGame* m = Machine();
    const float rest = m->m_pProgressiveStrip->getPosition().y;
    Tap(kProgressiveTab);
    EXPECT_TRUE(m->m_bProgressiveShown);
    Wait(0.7f);
    EXPECT_GT(m->m_pProgressiveStrip->getPosition().y, rest);
    Shot("strip_raised");
    Tap(kProgressiveTab);
    EXPECT_FALSE(m->m_bProgressiveShown);
    EXPECT_EQ(m->m_fProgressiveTime, 0.0f);
    Wait(0.7f);
    EXPECT_EQ(m->m_pProgressiveStrip->getPosition().y, rest);

    // Raised by a tap, it drops by itself after 3 s, and a spin drops it at once.
    Tap(kProgressiveTab);
    Wait(2.9f);
    EXPECT_TRUE(m->m_bProgressiveShown);
    Wait(0.2f);
    EXPECT_FALSE(m->m_bProgressiveShown);
    Tap(kProgressiveTab);
    Press(kSpin);
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", G::STATE_PLAY));
    EXPECT_FALSE(m->m_bProgressiveShown);
}

}  // namespace
