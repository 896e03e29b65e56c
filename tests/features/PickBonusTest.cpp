// The pick bonus as a player plays it: three bonus symbols on line 1 open it, the pots are tapped,
// and the award comes back to the machine's count-up. The draw is made when the scene is built, so
// each test chooses its draw by the seed the bonus is built from.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "data/state/Money.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "tests/features/PickBonusTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace featuretest;

// The prizes of round 1 and round 2 for three bonus symbols; four and five pay two and three times
// as much.
const std::set<int> kRound1Prizes = {75, 80, 100, 120, 125, 150, 200, 250, 300, 400, 500};
const std::set<int> kRound2Prizes = {200, 500, 750, 1000};

bool IsPrize(const std::set<int>& prizes, int value, int unit) {
    return value % unit == 0 && prizes.count(value / unit) == 1;
}

// Money amounts by rank: the first taps' amounts, up to the pot that finds nothing or the twelfth.
int MoneyPots(const B& b) {
    int m = 0;
    while (m < b.m_nPicks && b.m_nAmounts[m] != 0) ++m;
    return m;
}

// The spin's win since the machine came back: what its count-up has moved and what is left.
unsigned long long CountedAndPending() {
    return g_nLastCreditsWon + g_nGameWin;
}

bool Shows(const eng::Node* node) {
    return node && node->isVisible();
}

// The design point a node stands at (its position turned back into design coordinates).
DesignPoint DesignPosition(const eng::Node* node) {
    return {node->getPosition().x, 768.0f - node->getPosition().y};
}

class PickBonusTest : public FeatureTest {
protected:
    // Into the machine and a spin with three bonus symbols on line 1, up to the bonus state.
    void SpinThreeBonusSymbols() {
        ASSERT_TRUE(OpenMachine());
        m_start = MoneyBalance();
        ChooseStops(kThreeBonus);
        Press(kSpin);
        PlayUntil(G::STATE_BONUS_ENTER);
        ASSERT_EQ(State(), G::STATE_BONUS_ENTER);
        EXPECT_EQ(g_nBonusWinCount, 3);
    }
    // The outro as a player reads it: the rounds' pots, amounts and signs are gone, and where the
    // emcee and the congratulations window meet, the window and its figures are in front.
    static void ExpectOutroReadable(const B& b) {
        ASSERT_TRUE(Shows(b.m_pCongrats));
        for (int i = 0; i < B::kMaxPositions; ++i) {
            EXPECT_FALSE(Shows(b.m_pPots[i])) << "pot " << i;
            EXPECT_FALSE(Shows(b.m_pAmountLabels[i])) << "amount " << i;
        }
        EXPECT_FALSE(Shows(b.m_pCollectSign));
        EXPECT_FALSE(Shows(b.m_pPrompt));
        if (Shows(b.m_pEmcee) &&
            layouttest::Overlap(layouttest::WorldBox(b.m_pEmcee), layouttest::WorldBox(b.m_pCongrats))) {
            EXPECT_LT(b.m_pEmcee->getZOrder(), b.m_pCongrats->getZOrder())
                << "the emcee covers the congratulations";
        }
        for (const CMobShadowLabelBMFont* label : {b.m_pTotalLabel, b.m_pFormulaLabel})
            EXPECT_GT(label->getZOrder(), b.m_pCongrats->getZOrder());
    }
    unsigned long long m_start = 0;
};

TEST_F(PickBonusTest, DrawSpreadsTheFirstPrizeOverPotsOfFiveAndHidesTheLargestBehindTheTwelfthTap) {
    ASSERT_TRUE(OpenMachine());
    int rounds[3] = {0, 0, 0};
    for (int count = 3; count <= 5; ++count) {
        const int unit = count - 2;  // four symbols pay twice, five three times the prizes of three
        for (unsigned seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(testing::Message() << count << " symbols, seed " << seed);
            MobSeedRandom(seed);
            g_nBonusWinCount = count;
            eng::Scene* scene = B::scene();
            ASSERT_NE(scene, nullptr);
            const B& b = *dynamic_cast<const B*>(scene->getChildren()[0]);
            const int w = b.m_nRound2Award;
            const int m = MoneyPots(b);
            const int v = std::accumulate(b.m_nAmounts, b.m_nAmounts + m, 0);
            EXPECT_EQ(g_nBonusTotal, static_cast<unsigned long long>(v + w))
                << "the total is fixed by the draw";
            EXPECT_TRUE(IsPrize(kRound1Prizes, v, unit)) << v;
            for (int i = 0; i < m; ++i) {
                EXPECT_GE(b.m_nAmounts[i], 5);
                EXPECT_EQ(b.m_nAmounts[i] % 5, 0);
            }
            EXPECT_EQ(b.m_eState, B::STATE_BONUS_ENTER);
            if (w != 0) {
                ++rounds[2];
                EXPECT_EQ(b.m_nRounds, 2);
                EXPECT_TRUE(IsPrize(kRound2Prizes, w, unit)) << w;
                EXPECT_EQ(b.m_nPicks, 12);
                EXPECT_EQ(m, 12) << "all twelve taps pay before round 2";
                for (int i = 0; i < 11; ++i)
                    EXPECT_LT(b.m_nAmounts[i], b.m_nAmounts[11]) << "a unique largest";
            } else {
                ++rounds[1];
                EXPECT_EQ(b.m_nRounds, 1);
                EXPECT_GE(b.m_nPicks, 5);
                EXPECT_LE(b.m_nPicks, 12);
                if (b.m_nPicks < 12)
                    EXPECT_EQ(m, b.m_nPicks - 1) << "the last tap finds nothing";
                else
                    EXPECT_GE(m, 11);
                // The pots never tapped hold decoys from the smallest amount up, in steps of 5.
                const int lowest = *std::min_element(b.m_nAmounts, b.m_nAmounts + m);
                const int highest = *std::max_element(b.m_nAmounts, b.m_nAmounts + m);
                const int spread = std::max(highest - lowest, 10);
                for (int i = b.m_nPicks; i < 12; ++i) {
                    EXPECT_GE(b.m_nAmounts[i], lowest);
                    EXPECT_LE(b.m_nAmounts[i], lowest + 5 * ((spread - 1 + 4) / 5));
                    EXPECT_EQ((b.m_nAmounts[i] - lowest) % 5, 0);
                }
            }
        }
    }
    EXPECT_GT(rounds[1], 0);
    EXPECT_GT(rounds[2], 0);
    g_nBonusTotal = 0;
}

TEST_F(PickBonusTest, OneRoundOfSevenTapsEndsOnTheCollectSignAndShowsTheDecoys) {
    // A prize of 100 in seven taps: six pots of money, the seventh finds nothing.
    const unsigned seed = FindDrawSeed(
        3, [](const B& b) { return b.m_nRounds == 1 && g_nBonusTotal == 100 && b.m_nPicks == 7; });
    ASSERT_NE(seed, 0u);
    SpinThreeBonusSymbols();
    OpenBonusWithSeed(seed);
    B* b = Bonus();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_nBonusTotal, 100u);
    EXPECT_EQ(std::accumulate(b->m_nAmounts, b->m_nAmounts + 6, 0), 100);
    EXPECT_EQ(b->m_nAmounts[6], 0);

    // The intro sign, then the emcee's welcome before the prompt.
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_INTRO; }, 1.0f));
    Wait(1.0f);
    Shot("bonus_intro");
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_START_ROUND; }, 5.0f));
    EXPECT_EQ(b->m_nEmcee, 0);
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_PICK; }, 5.0f));
    EXPECT_TRUE(b->m_pPrompt->isVisible());

    // Seven taps from the back row's right end leftwards: each shows the next amount in its box.
    const std::vector<int> order = {4, 3, 2, 1, 0, 8, 7};
    for (int t = 0; t < 7; ++t) {
        const int position = order[static_cast<std::size_t>(t)];
        ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_PICK; }, 5.0f)) << t;
        Tap(PotPoint(0, position));
        EXPECT_FALSE(b->m_pPrompt->isVisible());
        ASSERT_TRUE(RunUntilTrue([&] { return b->m_nPicksRevealed == t + 1; }, 3.0f)) << t;
        EXPECT_EQ(b->m_nRank[position], t);
        EXPECT_FALSE(b->m_pPots[position]->isVisible());
        const DesignPoint centre = PotPoint(0, position);
        if (t < 6) {
            const CMobShadowLabelBMFont* label = b->m_pAmountLabels[t];
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(LabelText(label), std::to_string(b->m_nAmounts[t]));
            EXPECT_NEAR(DesignPosition(label).x, centre.x, 1.0f);
            EXPECT_NEAR(DesignPosition(label).y, centre.y, 1.0f);
        } else {
            EXPECT_TRUE(b->m_pCollectSign->isVisible()) << "the seventh pot holds nothing";
            EXPECT_NEAR(DesignPosition(b->m_pCollectSign).x, centre.x, 1.0f);
            EXPECT_NEAR(DesignPosition(b->m_pCollectSign).y, centre.y, 1.0f);
        }
        if (t == 1) Shot("bonus_two_revealed");
    }
    // The five pots not tapped show their decoys, grey, in place of the pots.
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_COLLECT; }, 1.0f));
    EXPECT_EQ(b->m_nEmcee, 1);
    for (int position : {5, 6, 9, 10, 11}) {
        const int rank = b->m_nRank[position];
        ASSERT_GE(rank, 7) << position;
        const CMobShadowLabelBMFont* label = b->m_pAmountLabels[rank];
        EXPECT_TRUE(label->isVisible()) << position;
        EXPECT_FALSE(b->m_pPots[position]->isVisible()) << position;
        EXPECT_EQ(label->getLabel()->getColor().r, 128);
        EXPECT_EQ(label->getLabel()->getOpacity(), 192);
        EXPECT_NEAR(DesignPosition(label).x, PotPoint(0, position).x, 1.0f);
    }
    Shot("bonus_decoys");
    // A tap now opens nothing.
    Tap(PotPoint(0, 10));
    EXPECT_EQ(b->m_nPicksTaken, 7);

    // The outro: $200.00 at 2.00 a line, then the machine counts it.
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_CONGRATS; }, 5.0f));
    EXPECT_EQ(b->m_nEmcee, 2);
    EXPECT_EQ(LabelText(b->m_pTotalLabel), "$200.00");
    EXPECT_EQ(LabelText(b->m_pFormulaLabel), "100 X $2.00 = $200.00");
    ExpectOutroReadable(*b);
    Shot("bonus_outro");
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_OUTRO; }, 5.0f));
    Wait(3.9f);
    EXPECT_EQ(b->m_eState, B::STATE_OUTRO) << "the outro shows for 4 s";
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", -1, 2.0f));
    EXPECT_TRUE(Machine()->m_bFromBonus);
    EXPECT_EQ(CountedAndPending(), 100u * 200u) << "the prize times the credits per line";
    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(MoneyBalance(), m_start - 3000 + 20000);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PICK_BONUS], 20000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 0u);
    ExpectBalanced();
}

TEST_F(PickBonusTest, SecondRoundFollowsTheTwelfthTapInTheRainbowPotAndAllowsOnePick) {
    const unsigned seed = FindDrawSeed(3, [](const B& b) { return b.m_nRounds == 2; });
    ASSERT_NE(seed, 0u);
    SpinThreeBonusSymbols();
    OpenBonusWithSeed(seed);
    B* b = Bonus();
    ASSERT_NE(b, nullptr);
    const int w = b->m_nRound2Award;
    const int largest = b->m_nAmounts[11];
    const unsigned long long total = g_nBonusTotal;
    EXPECT_EQ(total,
              static_cast<unsigned long long>(std::accumulate(b->m_nAmounts, b->m_nAmounts + 12, 0) + w));

    std::vector<int> emcees;
    bool rainbowOpened = false;
    bool largestShown = false;
    // The background's picture, by file: a node made later may reuse a freed node's address.
    const auto backgroundFile = [&] {
        const eng::Texture* t = b->m_pBackground ? b->m_pBackground->getTexture() : nullptr;
        return t ? std::filesystem::path(t->getPath()).filename().string() : std::string();
    };
    EXPECT_EQ(backgroundFile(), "ls_bonus_background_1.png");
    std::size_t next = 0;
    const std::vector<int> order = InOrder();
    std::string round2Shown;
    bool outroSeen = false;
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (b->m_eState == B::STATE_BONUS_EXIT) return true;
            if (emcees.empty() || emcees.back() != b->m_nEmcee) emcees.push_back(b->m_nEmcee);
            if (b->m_nRound == 0 && b->m_nPicksTaken == 12 && b->m_pPots[order[11]] == b->m_pRainbowPot &&
                b->m_pRainbowPot && b->m_pRainbowPot->isVisible())
                rainbowOpened = true;
            if (b->m_nRound == 0 && b->m_eState == B::STATE_COLLECT && !largestShown) {
                // The twelfth tap revealed the largest amount, where the rainbow pot stood.
                largestShown = true;
                EXPECT_EQ(b->m_nRank[order[11]], 11);
                EXPECT_TRUE(b->m_pAmountLabels[11]->isVisible());
                EXPECT_EQ(LabelText(b->m_pAmountLabels[11]), std::to_string(largest));
                EXPECT_FALSE(b->m_pCollectSign->isVisible()) << "every pot of round 1 pays";
            }
            if (b->m_nRound == 1 && b->m_eState == B::STATE_PICK && b->m_nPicksTaken == 0) {
                // Round 2: four pots on the second background, the emcee on the left.
                EXPECT_EQ(backgroundFile(), "ls_bonus_background_2.png");
                EXPECT_NEAR(b->m_pEmcee->getPositionX(), -24.0f, 1.0f);
                Shot("bonus_round2");
            }
            if (b->m_eState == B::STATE_PICK && b->m_nPicksTaken < b->m_nPicks && next < order.size()) {
                const DesignPoint p = PotPoint(b->m_nRound, order[next++]);
                m_driver->tap(p.x, p.y);
            }
            if (b->m_nRound == 1 && b->m_eState == B::STATE_COLLECT)
                round2Shown = LabelText(b->m_pAmountLabels[0]);
            if (b->m_eState == B::STATE_CONGRATS && !outroSeen) {
                outroSeen = true;
                ExpectOutroReadable(*b);
                Shot("bonus_outro_round2");
            }
            // Once the round-2 pick is taken, more taps open nothing.
            if (b->m_nRound == 1 && b->m_nPicksTaken == 1) {
                const DesignPoint p = PotPoint(1, 2);
                m_driver->tap(p.x, p.y);
            }
            return false;
        },
        90.0f));
    EXPECT_EQ(next, 13u) << "twelve taps, then one";
    EXPECT_TRUE(rainbowOpened) << "the twelfth pot is the rainbow pot";
    EXPECT_TRUE(largestShown);
    EXPECT_EQ(emcees, (std::vector<int>{-1, 0, 3, 4, 1, 2}));
    EXPECT_EQ(b->m_nPicksTaken, 1);
    EXPECT_EQ(round2Shown, std::to_string(w)) << "round 2 reveals its prize";
    EXPECT_TRUE(outroSeen);
    EXPECT_EQ(b->m_nAmounts[0], w);
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", -1, 2.0f));
    EXPECT_EQ(CountedAndPending(), total * 200u);
    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(MoneyBalance(), m_start - 3000 + total * 200u);
    ExpectBalanced();
}

// The same draw tapped in different orders pays the same.
class PickBonusOrderTest : public PickBonusTest, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(PickBonusOrderTest, TotalIsTheSumOfTheDrawWhateverIsTapped) {
    const unsigned seed = FindDrawSeed(3, [](const B& b) { return b.m_nRounds == 1 && b.m_nPicks == 9; });
    ASSERT_NE(seed, 0u);
    SpinThreeBonusSymbols();
    OpenBonusWithSeed(seed);
    B* b = Bonus();
    ASSERT_NE(b, nullptr);
    const std::vector<int> drawn(b->m_nAmounts, b->m_nAmounts + 12);
    const unsigned long long total = g_nBonusTotal;
    ASSERT_TRUE(PlayBonus(GetParam()));
    // Whichever pots were tapped, the k-th tap showed the k-th amount and the award is the sum.
    EXPECT_EQ(total, static_cast<unsigned long long>(std::accumulate(drawn.begin(), drawn.begin() + 8, 0)));
    EXPECT_EQ(CountedAndPending(), total * 200u);
    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(MoneyBalance(), m_start - 3000 + total * 200u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PICK_BONUS], total * 200u);
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PickBonusOrderTest,
    testing::Values(InOrder(), Backwards(), std::vector<int>{6, 0, 11, 3, 9, 1, 7, 10, 2}),
    [](const testing::TestParamInfo<std::vector<int>>& p) {
        return std::string(p.index == 0 ? "InOrder" : p.index == 1 ? "Backwards" : "Scattered");
    });

TEST_F(PickBonusTest, TwoQuickTapsBothCountAndAPickedPotTakesNoSecondTap) {
    const unsigned seed = FindDrawSeed(3, [](const B& b) { return b.m_nRounds == 1 && b.m_nPicks >= 5; });
    ASSERT_NE(seed, 0u);
    SpinThreeBonusSymbols();
    OpenBonusWithSeed(seed);
    B* b = Bonus();
    ASSERT_NE(b, nullptr);
    // Before the prompt the pots take no tap.
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_CHOOSE; }, 10.0f));
    Tap(PotPoint(0, 9));
    EXPECT_EQ(b->m_nPicksTaken, 0);
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_PICK; }, 2.0f));

    Tap(PotPoint(0, 9));
    Tap(PotPoint(0, 10));  // one frame later, while the first pot still opens
    EXPECT_EQ(b->m_nPicksTaken, 2);
    EXPECT_EQ(b->m_nPicksRevealed, 0);
    EXPECT_TRUE(b->m_bPicked[9]);
    EXPECT_TRUE(b->m_bPicked[10]);
    Tap(PotPoint(0, 9));  // already picked
    Tap({512, 150});      // no pot there
    Back();               // the bonus cannot be left
    EXPECT_EQ(b->m_nPicksTaken, 2);
    EXPECT_EQ(Bonus(), b);
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_nPicksRevealed == 2; }, 3.0f));
    EXPECT_EQ(b->m_nRank[9], 0);
    EXPECT_EQ(b->m_nRank[10], 1);
    EXPECT_TRUE(b->m_pAmountLabels[0]->isVisible());
    EXPECT_TRUE(b->m_pAmountLabels[1]->isVisible());
    EXPECT_NEAR(DesignPosition(b->m_pAmountLabels[1]).x, PotPoint(0, 10).x, 1.0f);

    const unsigned long long total = g_nBonusTotal;
    ASSERT_TRUE(PlayBonus(InOrder()));
    EXPECT_EQ(CountedAndPending(), total * 200u);
    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    ExpectBalanced();
}

TEST_F(PickBonusTest, OutroWritesTheAwardAndItsFormulaAtOneCreditALine) {
    const unsigned seed = FindDrawSeed(3, [](const B&) { return g_nBonusTotal == 150; });
    ASSERT_NE(seed, 0u);
    ASSERT_TRUE(OpenMachine());
    Tap(kBet);  // bet index 1 wraps to 0: 1.00 a line
    ASSERT_EQ(g_nCreditsPerLine, 100u);
    m_start = MoneyBalance();
    ChooseStops(kThreeBonus);
    Press(kSpin);
    PlayUntil(G::STATE_BONUS_ENTER);
    OpenBonusWithSeed(seed);
    B* b = Bonus();
    ASSERT_NE(b, nullptr);
    // The game closed in the bonus keeps its award: the spin's bet went, the award is held.
    EXPECT_EQ(MoneyBalanceToSave(), m_start - 1500 + 15000);
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (b->m_eState == B::STATE_CONGRATS) return true;
            if (b->m_eState == B::STATE_PICK && b->m_nPicksTaken < b->m_nPicks) {
                const DesignPoint p = PotPoint(0, b->m_nPicksTaken);
                m_driver->tap(p.x, p.y);
            }
            return false;
        },
        60.0f));
    EXPECT_TRUE(b->m_pCongrats->isVisible());
    EXPECT_EQ(LabelText(b->m_pTotalLabel), "$150.00");
    EXPECT_EQ(LabelText(b->m_pFormulaLabel), "150 X $1.00 = $150.00");
    ExpectOutroReadable(*b);
    ASSERT_TRUE(RunUntilTrue([&] { return b->m_eState == B::STATE_OUTRO; }, 10.0f));
    ExpectOutroReadable(*b);
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", -1, 10.0f));
    EXPECT_EQ(CountedAndPending(), 15000u);
    EXPECT_EQ(MoneyHeldAward(MONEY_PICK_BONUS), 0u) << "the machine took the award as its win";
    EXPECT_EQ(MoneyBalanceToSave(), m_start - 1500 + 15000);
    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(MoneyBalance(), m_start - 1500 + 15000);
    ExpectBalanced();
}

}  // namespace
