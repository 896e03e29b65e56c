// How wins are shown and counted: the count-up's step, sound and windfall by the win's ratio, the
// five-of-a-kind effect, the win loop's blinking line, the win boxes, scatters, the pick bonus
// line, and a run of free spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/flow/SceneFactory.h"
#include "data/state/Money.h"
#include "game/GameGlobals.h"
#include "moblib/reels/MobPaylineSprite.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Texture.h"
#include "slot/LSMachineData.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;

// Compares the whole status text with the congratulations that come with a windfall. The test
// accepts any of them, so it does not depend on which one is picked.
bool IsBigWinMessage(const std::string& text) {
    for (const char* m :
         {"AWESOME WIN", "GREAT JOB", "BIG WINNER", "LUCKY YOU", "SUPER!", "NICE SPIN", "WINNER!"})
        if (text == m) return true;
    return false;
}

// The falling coins' picture is at least as large as the largest coin drawn from it, so that no coin
// is an enlarged block of pixels.
void ExpectNoCoinEnlarged(const eng::ParticleSystem* coins) {
    ASSERT_NE(coins->getTexture(), nullptr);
    const float largest = coins->getStartSize() + coins->getStartSizeVar();
    EXPECT_GE(static_cast<float>(coins->getTexture()->getPixelsWide()), largest * coins->getScaleX());
    EXPECT_GE(static_cast<float>(coins->getTexture()->getPixelsHigh()), largest * coins->getScaleY());
}

TEST_F(MachineTest, CountUpStepSoundAndWindfallFollowTheRatioToTheBet) {
    ASSERT_TRUE(OpenMachine());
    CSceneTorvaneTokensGame* m = Machine();
    struct Case {
        unsigned long long win;  // at a total bet of 1000
        bool jackpot;
        unsigned long long step;  // win / ticks, at least 1
        int tier;
        bool windfall;
    } cases[] = {
        {3, false, 1, 0, false},         // 4 ticks; the step is at least 1
        {3999, false, 999, 0, false},    // below 4x: 4 ticks
        {4000, false, 821, 1, false},    // exactly 4x: 4.8666667 ticks
        {8000, false, 1643, 1, false},   // exactly 8x: still 4.8666667
        {8001, false, 1224, 2, false},   // above 8x: 6.5333333
        {16000, false, 1472, 3, false},  // exactly 16x: 10.866666
        {31999, false, 2944, 3, false},  // below 32x
        {32000, false, 400, 6, false},   // 32x: 80 ticks
        {63900, false, 798, 6, false},   // 63.9x: no windfall
        {64000, false, 800, 6, true},    // exactly 64x: the windfall
        {2000, true, 25, 6, true},       // a jackpot counts as 64x
    };
    for (const Case& c : cases) {
        g_nCreditsBet = 1000;
        m->m_bSkip = false;
        m->UpdateStatusMessage("GOOD LUCK!");
        ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, c.win));
        m->CountWinInit(c.jackpot);
        EXPECT_EQ(m->m_nCountStep, c.step) << c.win;
        EXPECT_EQ(m->m_nAwardTier, c.tier) << c.win;
        EXPECT_TRUE(CSceneGame::s_pGameAwardSoundList[c.tier]->IsPlaying()) << c.win;
        EXPECT_EQ(m->m_pWindfall != nullptr, c.windfall) << c.win;
        EXPECT_EQ(IsBigWinMessage(Status()), c.windfall) << c.win << ": " << Status();
        EXPECT_EQ(g_nLastCreditsWon, 0u);
        EXPECT_FLOAT_EQ(m->m_fCoinDelay[3], 0.9005f);
        if (c.windfall) {
            eng::ParticleSystem* coins = m->m_pWindfallSystem;
            ASSERT_NE(coins, nullptr);
            EXPECT_FLOAT_EQ(coins->getLife(), 4.0f);
            EXPECT_FLOAT_EQ(coins->getGravity().y, -40.0f);
            EXPECT_FLOAT_EQ(coins->getEmissionRate(), coins->getTotalParticles() / 4.0f);
            EXPECT_FLOAT_EQ(coins->getScaleX(), 8.0f);
            ExpectNoCoinEnlarged(coins);
            EXPECT_TRUE(g_pSoundList[kSoundCoinLoop]->IsPlaying()) << "the coin loop";
            m->DestroyWindfall();
            EXPECT_FALSE(g_pSoundList[kSoundCoinLoop]->IsPlaying());
        }
        CSceneGame::s_pGameAwardSoundList[c.tier]->Stop();
        MoneyCountPendingWin(c.win);
    }
    // A count-up skipped before it starts plays no award sound.
    m->m_bSkip = true;
    ASSERT_TRUE(MoneyAddPendingWin(MONEY_LINE_WIN, 5000));
    m->CountWinInit(false);
    EXPECT_EQ(m->m_nAwardTier, -1);
    for (CMobSound* sound : CSceneGame::s_pGameAwardSoundList) EXPECT_FALSE(sound->IsPlaying());
    MoneyCountPendingWin(5000);
    ExpectBalanced();
}

TEST_F(MachineTest, FiveOfAKindEffectRunsForFiveSymbolLinesOnly) {
    ASSERT_TRUE(OpenMachine());
    struct Case {
        Stops stops;
        std::vector<bool> effectByRecord;  // for each record the pay sequence shows, in order
    } cases[] = {
        {kFivePipesFourPipes, {true, false}},
        {kTwoFivesOfCoins, {true, true, false}},  // two fives, then fours
    };
    for (const Case& c : cases) {
        ChooseStops(c.stops);
        Press(kSpin);
        PlayUntil(G::STATE_PAY);
        std::vector<bool> seen;
        eng::Node* rain = nullptr;
        int shown = -1;
        while (State() == G::STATE_PAY) {
            if (seen.size() == c.effectByRecord.size()) Machine()->m_bSkip = true;  // the rest cut short
            Step();
            if (State() != G::STATE_PAY || Machine()->m_nShownWin == shown) continue;
            shown = Machine()->m_nShownWin;
            seen.push_back(Machine()->IsFiveOfAKindRunning());
            if (seen.size() == 2 && seen[0] && seen[1]) {
                EXPECT_EQ(Machine()->m_pRain, rain) << "the effect stays on from one five to the next";
            }
            rain = Machine()->m_pRain;
            if (seen.back()) {
                ASSERT_NE(Machine()->m_pRainSystem, nullptr);
                ExpectNoCoinEnlarged(Machine()->m_pRainSystem);
            }
            EXPECT_EQ(Machine()->m_pFiveOfAKindText->isVisible(), seen.back());
            EXPECT_EQ(Machine()->m_pFiveOfAKindDimmer->isVisible(), seen.back());
        }
        EXPECT_EQ(seen, c.effectByRecord);
        EXPECT_FALSE(Machine()->IsFiveOfAKindRunning()) << "the end of the sequence hides it";
        EXPECT_EQ(Machine()->m_pRain, nullptr);
        PlayUntil(G::STATE_CYCLE_WINS);
        Press(kBet);
        Tap(kBet);
        PlayUntil(G::STATE_IDLE);
    }
}

TEST_F(MachineTest, WinLoopBlinksTheLineEveryHalfSecondAndRestartsAfterThreeSeconds) {
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kThreeLeprechauns);
    Press(kSpin);
    PlayUntil(G::STATE_CYCLE_WINS);
    CSceneTorvaneTokensGame* m = Machine();
    std::vector<int> toggles;   // frames at which the line appeared or disappeared
    std::vector<int> restarts;  // frames at which record 0 was started again
    bool visible = m->m_pPaylines->isLineVisible(0);
    int shown = m->m_nShownWin;
    // Adding 0.5 rounds to the nearest whole frame count; plain truncation could lose a frame when
    // the division falls just under it.
    const int perSecond = static_cast<int>(1.0f / m_frameTime + 0.5f);
    // Eight seconds hold at least two starts of a 3 s round, which the spacing check needs, and
    // about sixteen half-second blinks, well above the ten asked for.
    for (int frame = 1; frame <= 8 * perSecond; ++frame) {
        Step();
        if (m->m_pPaylines->isLineVisible(0) != visible) {
            visible = !visible;
            toggles.push_back(frame);
        }
        // A restart is the frame on which record 0 comes back after another value, so a record 0
        // that simply stays on show is not counted again.
        if (m->m_nShownWin == 0 && shown != 0) restarts.push_back(frame);
        shown = m->m_nShownWin;
        if (m->m_nShownWin == 0) {
            EXPECT_EQ(m->m_pPaylineTags[0]->isVisible(), m->m_pPaylines->isLineVisible(0));
        }
    }
    ASSERT_GE(toggles.size(), 10u);
    ASSERT_GE(restarts.size(), 2u);
    // Two frames of tolerance allow for the steps between one round and the next.
    for (size_t i = 1; i < restarts.size(); ++i)
        EXPECT_NEAR(restarts[i] - restarts[i - 1], 3 * perSecond, 2)
            << "the line shows 3 s, then starts again";
    for (size_t i = 1; i < toggles.size(); ++i) {
        // A restart begins the blink anew, so the gap around it can have any length. A restart on
        // the very frame of the later toggle belongs to that gap too, hence the <= on that side.
        const bool acrossRestart = std::any_of(restarts.begin(), restarts.end(),
                                               [&](int r) { return r > toggles[i - 1] && r <= toggles[i]; });
        if (!acrossRestart) {
            EXPECT_NEAR(toggles[i] - toggles[i - 1], perSecond / 2, 1) << "blinks every 0.5 s";
        }
    }
    EXPECT_EQ(Status(), "3 x LEPRECHAUN ON LINE 1 WON 100.00");
}

TEST_F(MachineTest, WinBoxesAreStyleOneForBonusesAndLongLinesElseStyleTwo) {
    SetSceneBuilder(SCENE_BONUS, nullptr);  // the bonus line leads to the error box, not the pick bonus
    ASSERT_TRUE(OpenMachine());
    struct Case {
        Stops stops;
        int line;  // 0-based line of the first record shown
        int count;
        int style;
    } cases[] = {
        {kThreeLeprechauns, 0, 3, 2},    // three of a paying symbol
        {kThreeBonus, 0, 3, 1},          // three bonus symbols
        {kFivePipesFourPipes, 0, 5, 1},  // five
    };
    for (const Case& c : cases) {
        ChooseStops(c.stops);
        Press(kSpin);
        PlayUntil(G::STATE_PAY);
        Step();
        for (int r = 0; r < 5; ++r) {
            // The line's own row on this reel; boxes are looked up by reel and row, not by line.
            const int row = g_nLineSymbolIntersection[c.line][r];
            // Wins run from the left, so reels 0 to count - 1 carry the style and the rest of the
            // line stays at 0.
            EXPECT_EQ(MobLib::g_nSymbolGridWinBox[r][row], r < c.count ? c.style : 0) << "reel " << r;
            EXPECT_EQ(Machine()->m_pWinBoxes[r]->isVisible(), r < c.count) << "reel " << r;
            EXPECT_EQ(MobLib::g_nSymbolGridWinFrame[r][row] > 0, r < c.count) << "reel " << r;
        }
        // On to the next spin.
        Machine()->m_bSkip = true;
        // The cases end in different places: the bonus line at the error box, the other two in the
        // win loop. The tap below picks the matching way out, the box's button or the reels, where
        // a tap starts another spin.
        ASSERT_TRUE(RunUntilTrue(
            [&] { return State() == G::STATE_ERROR_MESSAGE || State() == G::STATE_CYCLE_WINS; }));
        Tap(State() == G::STATE_ERROR_MESSAGE ? kErrorOkay : kReels);
        PlayUntil(G::STATE_IDLE);
    }
}

TEST_F(MachineTest, BonusLineWithoutABonusSceneCountsTheSpinAndShowsTheErrorBox) {
    SetSceneBuilder(SCENE_BONUS, nullptr);
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    ChooseStops(kThreeBonus);
    Press(kSpin);
    PlayUntil(G::STATE_PAY);
    Step();
    EXPECT_EQ(Status(), "3 x BONUS ON LINE 1 WON A BONUS!");
    // Cut short after 0.2 s, the sequence still leads to the pick bonus.
    Wait(0.25f);
    Press(kSpin);
    const std::vector<int> states = StatesOf(PlayUntil(G::STATE_ERROR_MESSAGE, 5.0f));
    EXPECT_EQ(states, (std::vector<int>{15, 20, 72, 73}));
    EXPECT_EQ(Status(), "You won a BONUS");
    EXPECT_EQ(g_nBonusWinCount, 3);
    EXPECT_EQ(g_sScoreCardStats.nBonusRounds, 1u);
    EXPECT_FALSE(g_bFromBonus) << "no pick bonus was opened";
    EXPECT_NE(Machine()->m_pErrorBox, nullptr);
    Tap(kErrorOkay);
    PlayUntil(G::STATE_IDLE);
    EXPECT_EQ(Machine()->m_pErrorBox, nullptr);
    EXPECT_EQ(MoneyBalance(), start - 3000);
    ExpectBalanced();
}

TEST_F(MachineTest, ScatterOnlySpinPassesThePaySequenceAndStartsTenFreeSpins) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    ChooseStops(kThreeScatters);
    Press(kSpin);
    const std::vector<int> states = StatesOf(PlayUntil(G::STATE_COUNT_WIN));
    EXPECT_EQ(states, (std::vector<int>{11, 12, 13, 14, 15, 22, 23, 16, 17}));
    EXPECT_EQ(g_nRespinsWon, 10);
    EXPECT_EQ(g_nRespinsToAward, 10);
    EXPECT_EQ(Machine()->m_nFreeSpinsTriggered, 10);
    EXPECT_EQ(g_nGameWin, 2u * 3000u) << "twice the total bet, without the free-spin multiplier";
    EXPECT_EQ(g_sScoreCardStats.nFreeSpinsWon, 10u);

    // The run: free spins from idle, no bet, no day count, the multiplier 3.
    const int dayCount = g_nDailySpinCount;
    int played = 0;
    int awarded = 10;
    while (played < awarded) {
        // Losing stops, except the run's third spin: that one may be dealt from the free-spin deck.
        const bool third = played == 2;
        if (!third) ChooseStops(kLosing);
        const int pending = g_nRespinsToAward;
        PlayUntil(G::STATE_PLAY);
        ASSERT_EQ(State(), G::STATE_PLAY) << "free spin " << played + 1;
        ++played;
        EXPECT_TRUE(Machine()->m_bFreeSpin);
        EXPECT_EQ(g_nRespinsToAward, pending - 1);
        EXPECT_EQ(g_nRespinMultiplier, 3);
        EXPECT_EQ(LabelText(Machine()->m_pFreeSpinsLeft), std::to_string(g_nRespinsToAward));
        EXPECT_TRUE(Machine()->m_pFreeSpinsImage->isVisible());
        if (third) {
            // Nothing won yet in the run: when the random stops would win nothing, reels 1 to 4 take
            // an entry of the free-spin deck.
            int stops[5];
            for (int r = 0; r < 5; ++r) stops[r] = MobLib::g_pReels->GetReelStop(r);
            bool dealt = false;
            for (const CMobDeckEntry& e : g_sLS_FreeSpinDeck92)
                dealt |= std::equal(stops, stops + 4, e.nReelStops);
            if (!dealt) {
                EXPECT_TRUE(Machine()->EvaluateWin(true, false)) << "random stops that lose are replaced";
            }
        }
        const unsigned long long balance = MoneyBalance();
        Press(kReels);  // the impatient player
        PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
        EXPECT_EQ(MoneyBalance() - balance, g_nLastCreditsWon) << "no bet; the win counted in";
        awarded += g_nRespinsToAward - (pending - 1);  // a retrigger adds 7
        PlayUntil(G::STATE_ADD_EXPERIENCE);
    }
    EXPECT_EQ(g_sScoreCardStats.nSpins, 1u + static_cast<unsigned>(played));
    EXPECT_EQ(g_dwGameStats.nPaidSpins, 1u);
    EXPECT_EQ(g_dwGameStats.nFreeSpins, static_cast<unsigned>(played));
    EXPECT_EQ(g_nDailySpinCount, dayCount);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 3000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SCATTER_WIN], 6000u);
    EXPECT_EQ(MoneyBalance(), start - 3000 + 6000 + g_dwGameStats.nIn[MONEY_FREE_SPINS]);
    PlayUntil(G::STATE_IDLE, 10.0f);
    EXPECT_EQ(g_nRespinMultiplier, 1);
    EXPECT_EQ(g_nRespinsWon, 0);
    EXPECT_FALSE(Machine()->m_pFreeSpinsImage->isVisible());
    ExpectBalanced();
}

TEST_F(MachineTest, RetriggerDuringFreeSpinsIsCappedAtFiftyNinePending) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    // A run under way: 56 to come, so 55 once the next one starts.
    g_nRespinsWon = 10;
    g_nRespinsToAward = 56;
    ChooseStops(kThreeScatters);
    PlayUntil(G::STATE_PAY_ENTER);
    EXPECT_TRUE(Machine()->m_bFreeSpin);
    EXPECT_EQ(g_nRespinsToAward, 59) << "7 more, of which 4 fit under the cap";
    EXPECT_EQ(g_nRespinsWon, 4);
    EXPECT_EQ(g_sScoreCardStats.nFreeSpinsWon, 4u);
    EXPECT_EQ(Machine()->m_nFreeSpinsTriggered, 0) << "a retrigger shows no second intro";
    PlayUntil(G::STATE_COUNT_WIN);
    EXPECT_EQ(g_nGameWin, 3u * 2u * 3000u) << "the scatter pay times the free-spin multiplier";
    Machine()->m_bSkip = true;
    PlayUntil(G::STATE_ADD_EXPERIENCE);
    EXPECT_EQ(MoneyBalance(), start + 18000) << "no bet on a free spin";
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 18000u);
    EXPECT_EQ(g_dwGameStats.nPaidSpins, 0u);
    ExpectBalanced();
}

}  // namespace
