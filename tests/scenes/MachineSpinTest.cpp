// The machine from start-up, and spins as a player plays them: the state walks of a losing and a
// winning spin, where the balance moves, and the meters after many spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/net/CMobServerTime.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/Settings.h"
#include "game/BonusScene.h"
#include "moblib/reels/MobReels.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;

// Plays the machine headless through the fixture and checks what a player would see. A test opens
// the machine, usually fixes the reel stops by script, presses the spin button and steps frames
// until a wanted state. The list of visits then gives the order of the states with the balance
// first seen in each. Globals hold the money, experience and meters, so the tests compare these
// with the labels on the dashboard. Stops must be chosen before the press, as they serve a single
// spin.
TEST_F(MachineTest, StartUpLeadsThroughPreloadLogoAndLobbyIntoTheIdleMachine) {
    std::vector<std::string> seen;
    ASSERT_TRUE(OpenMachine(60.0f, [&] {
        if (CSceneLayer* s = CSceneLayer::Running())
            if (seen.empty() || seen.back() != s->GetSceneClassName()) seen.push_back(s->GetSceneClassName());
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"CSceneBasePreload", "CSceneLogo", "CSceneMenu",
                                              "CSceneTorvaneTokensGame"}));

    // A new player's dashboard.
    CSceneTorvaneTokensGame* m = Machine();
    // Amounts are kept in hundredths: 100000 credits show as 1,000.00, and 15 lines at 2.00 make
    // the 30.00 that g_nCreditsBet holds as 3000.
    EXPECT_EQ(LabelText(m->m_pCreditsLabel), "1,000.00");
    EXPECT_EQ(LabelText(m->m_pLinesLabel), "15");
    EXPECT_EQ(LabelText(m->m_pCreditsPerLineLabel), "2.00");
    EXPECT_EQ(LabelText(m->m_pCreditsBetLabel), "30.00");
    EXPECT_EQ(LabelText(m->m_pWinLabel), "0.00");
    EXPECT_EQ(LabelText(m->m_pLevelLabel), "Level 1");
    EXPECT_EQ(Status(), "GOOD LUCK!");
    EXPECT_TRUE(m->m_pSpinButton->isVisible() && m->m_pSpinButton->isEnabled());
    EXPECT_FALSE(m->m_pStopButton->isVisible());
    EXPECT_EQ(g_nCreditsBet, 3000u);
    EXPECT_EQ(m->m_nNumReels, 5);
    EXPECT_EQ(m->m_nNumPaylines, 50);
    EXPECT_EQ(m->m_nBonusSymbol, 10);
    EXPECT_EQ(m->m_nScatterSymbol, 11);
}

// Walks a spin that pays nothing. The press runs the button's callback but no frame, so the first
// visit is state 11 with the balance still whole; the stake is gone by the first sight of state
// 12.
TEST_F(MachineTest, LosingSpinDebitsAtPlaceBetAndWalksToIdle) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    ChooseStops(kLosing);
    Press(kSpin);
    const std::vector<Visit> visits = PlayUntil(G::STATE_IDLE);
    const std::vector<int> expected = {11, 12, 13, 16, 24, 37, 38, 4, 8};
    EXPECT_EQ(StatesOf(visits), expected);
    // With 100000 at the start, state 11 shows 100000 and each later state 97000, so a second
    // debit or a stray credit anywhere in the walk would fail here.
    for (const Visit& v : visits)
        EXPECT_EQ(v.credits, v.state == 11 ? start : start - 3000) << "after state " << v.state;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(MobLib::g_pReels->GetReelStop(r), 0);
    EXPECT_EQ(g_sScoreCardStats.nSpins, 1u);
    EXPECT_EQ(g_nDailySpinCount, 1);
    EXPECT_EQ(g_nExperience, 3000u) << "one point per credit staked";
    EXPECT_EQ(LabelText(Machine()->m_pCreditsLabel), "970.00");
    EXPECT_EQ(Status(), "GOOD LUCK!");
    EXPECT_FALSE(g_bManualReelMode) << "chosen stops hold for one spin";
    ExpectBalanced();
}

TEST_F(MachineTest, WinningSpinIsCreditedOnlyWhileCountingUp) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    ChooseStops(kThreeLeprechauns);
    Press(kSpin);
    const std::vector<Visit> visits = PlayUntil(G::STATE_CYCLE_WINS);
    const std::vector<int> expected = {11, 12, 13, 14, 15, 16, 17, 37, 38, 18, 19};
    EXPECT_EQ(StatesOf(visits), expected);
    // The win must still be missing when state 16 is first seen and be complete by state 37:
    // 97000, then 107000. States 17, 18 and 19 match no branch, so only their order is checked.
    for (const Visit& v : visits) {
        if (v.state == 11) {
            EXPECT_EQ(v.credits, start);
        } else if (v.state >= 12 && v.state <= 16) {
            EXPECT_EQ(v.credits, start - 3000) << "after state " << v.state;
        } else if (v.state >= 37) {
            EXPECT_EQ(v.credits, start - 3000 + 10000) << "after state " << v.state;
        }
    }
    EXPECT_EQ(g_nLastCreditsWon, 10000u);
    // The count-up empties g_nGameWin into the balance, while g_nLastCreditsWon keeps the full
    // amount for later use.
    EXPECT_EQ(g_nGameWin, 0u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LINE_WIN], 10000u);
    EXPECT_EQ(g_sScoreCardStats.nBiggestWin, 10000u);
    EXPECT_EQ(LabelText(Machine()->m_pWinLabel), "100.00");
    EXPECT_EQ(Status(), "3 x LEPRECHAUN ON LINE 1 WON 100.00");
    ExpectBalanced();
}

TEST_F(MachineTest, CountUpMovesTheWinInTicksOfItsRatio) {
    // 10000 credits at a bet of 3000 is below 4 times the bet: four ticks of 2500, 0.15 s apart.
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kThreeLeprechauns);
    Press(kSpin);
    PlayUntil(G::STATE_COUNT_WIN);
    EXPECT_EQ(Machine()->m_nCountStep, 2500u);
    // Taken on the frame that first shows the count-up, before a tick has paid: 97000 here.
    const unsigned long long before = MoneyBalance();
    std::vector<unsigned long long> balances;
    while (State() == G::STATE_COUNT_WIN && balances.size() < 100) {
        Step();
        // Only changes are kept. At 1/30 s a frame, a tick of 0.15 s spans four or five frames,
        // which fold into one entry.
        if (balances.empty() || balances.back() != MoneyBalance()) balances.push_back(MoneyBalance());
    }
    const std::vector<unsigned long long> expected = {before, before + 2500, before + 5000, before + 7500,
                                                      before + 10000};
    EXPECT_EQ(balances, expected);
}

// Checks that chosen stops reach the reels and that the evaluated wins match them. It halts at the
// pay state because g_nGameWin still holds the whole win there.
TEST_F(MachineTest, SpinsAtChosenStopsStopThereAndShowThem) {
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kFivePipesFourPipes);
    Press(kSpin);
    PlayUntil(G::STATE_PAY);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(MobLib::g_pReels->GetReelStop(r), kFivePipesFourPipes.s[r]);
    // The sorted records: the five pipes first, then the four.
    EXPECT_EQ(Machine()->LineWins()[0].nLine, 0);
    EXPECT_EQ(Machine()->LineWins()[0].nCount, 5);
    EXPECT_EQ(Machine()->LineWins()[1].nLine, 12);
    EXPECT_EQ(Machine()->LineWins()[1].nCount, 4);
    EXPECT_EQ(Machine()->LineWins()[2].nCount, 0);
    // Five pipes pay 100 and four pay 20, each times 200 credits a line: 24000.
    EXPECT_EQ(g_nGameWin, 120u * 200u);
}

// Plays at least 120 spins with quick taps, then checks the meters against each other. At 500
// credits a spin, 120 stakes come to 60000, so the opening 100000 covers them even without a win.
TEST_F(MachineTest, ManySpinsKeepTheMetersBalanced) {
    // An impatient player: a tap on the reels every quarter second spins, stops and cuts short.
    ASSERT_TRUE(OpenMachine());
    Tap(kLines);  // 15 lines wrap to 5
    Tap(kBet);    // bet index 1 wraps to 0: 5.00 a spin
    ASSERT_EQ(g_nCreditsBet, 500u);
    const unsigned long long start = g_dwGameStats.nStartBalance;
    // The cap of 2000 taps ends the loop if the game gets stuck; the assertion after it then fails
    // instead of the test hanging.
    for (int i = 0; i < 2000 && g_sScoreCardStats.nSpins < 120; ++i) {
        if (const auto* bonus = Screen<CSceneTorvaneTokensBonus>()) {
            // A pick bonus: its pots in turn.
            const auto box = CSceneTorvaneTokensBonus::TouchBox(bonus->m_nRound, i % 12);
            Tap({box.x + box.w / 2, box.y + box.h / 2});
        } else {
            // An error box has to be answered by its own button before play can go on, so it takes
            // the tap in place of the reels.
            Tap(State() == G::STATE_ERROR_MESSAGE ? kErrorOkay : kReels);
        }
        Wait(0.25f);
    }
    ASSERT_GE(g_sScoreCardStats.nSpins, 120u);
    // Gives the last spin up to 30 s to finish, since a win not yet counted up would leave the
    // balance behind the meters.
    PlayUntil(G::STATE_IDLE, 30.0f);
    EXPECT_EQ(g_nGameWin, 0u);
    // Free spins stake nothing, so only the paid ones count towards the money out.
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], 500u * g_dwGameStats.nPaidSpins);
    EXPECT_EQ(g_dwGameStats.nPaidSpins + g_dwGameStats.nFreeSpins, g_sScoreCardStats.nSpins);
    EXPECT_EQ(g_dwGameStats.nPlays, g_sScoreCardStats.nSpins);
    // Uses the bets alone as money out; a debit of any other kind would break the sum.
    EXPECT_EQ(MoneyBalance(), start + MoneyTotalIn() - g_dwGameStats.nOut[MONEY_BET]);
    EXPECT_GT(MoneyTotalIn(), 0u);
    ExpectBalanced();
}

// Takes one spin across a level boundary. The stake of 3000 adds 3000 experience, which ends 2999
// past the threshold of level 2.
TEST_F(MachineTest, SpinThatReachesTheNextLevelRaisesTheLimitsAndSaves) {
    ASSERT_TRUE(OpenMachine());
    g_nExperience = 100 * GetExperienceForLevel(2) - 1;  // one hundredth of a point short of level 2
    ChooseStops(kLosing);
    Press(kSpin);
    // Level 2 raises the lines, which awards a booster: its popup waits for its button.
    EXPECT_EQ(StatesOf(PlayUntil(G::STATE_LEVEL_UP_POPUP)),
              (std::vector<int>{11, 12, 13, 16, 24, 37, 43, 44}));
    // The callback changes the state at once, so the next list starts with 45 and not with the
    // popup's 44.
    Press({512, 598});  // the popup's button
    EXPECT_EQ(StatesOf(PlayUntil(G::STATE_BONUS_ROUND)), (std::vector<int>{45, 46}));
    Press({913, 623});  // the level-up wheel's spin button
    // After the wheel the walk joins the ending of an ordinary losing spin: 38, 4, 8.
    EXPECT_EQ(StatesOf(PlayUntil(G::STATE_IDLE)),
              (std::vector<int>{47, 48, 49, 50, 51, 52, 53, 67, 38, 4, 8}));
    EXPECT_EQ(GetLevel(), 2);
    EXPECT_EQ(LabelText(Machine()->m_pLevelLabel), "Level 2");
    EXPECT_EQ(g_nLevelMaxLines, 20);
    EXPECT_EQ(g_nLevelMaxDenomIndex, GetMaxBetIndexForLevel(2));
    EXPECT_TRUE(g_bAchievementUnlocked[ACHIEVEMENT_LEVEL_UP]);
    // The save points wrote the new experience.
    const unsigned long long experience = g_nExperience;
    // Loading overwrites the live globals, so the experience is copied first; a stale file would
    // bring back a different number.
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinaryFromPath(DocPath("ud.dat").c_str()));
    EXPECT_EQ(g_nExperience, experience);
}

// Covers a resume when the check is due and one when it is not. The last check is set exactly
// 14400 s, four hours, before the game clock, the edge at which it must run.
TEST_F(MachineTest, ResumeAfterFourHoursChecksTheStatusFileFirst) {
    ASSERT_TRUE(OpenMachine());
    CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f);  // the game clock as the server set it
    g_dwCheckForUpdateTime = 1700000000 - 14400;
    m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, int32_t{0});  // now offline
    m_driver->enterBackground();
    m_driver->enterForeground();
    // The resume only raises this flag; the frames that follow act on it and clear it.
    ASSERT_TRUE(g_bAppEnteredForeground);
    const std::vector<int> states = StatesOf(PlayFrames(10));
    // No network here: straight from the check to its end.
    EXPECT_EQ(states, (std::vector<int>{8, 5, 7, 4, 8}));
    EXPECT_FALSE(g_bAppEnteredForeground);
    EXPECT_GE(g_dwCheckForUpdateTime, 1700000000u);
    // Within four hours of that, a resume goes straight on.
    m_driver->enterBackground();
    m_driver->enterForeground();
    // The check's walk of 8, 5, 7, 4, 8 takes at least four frames, so one begun on the first of
    // these three would still be under way.
    Step(3);
    EXPECT_EQ(State(), G::STATE_IDLE);
}

// Starts just short of level 9001 and spins past it. The experience must drop back to the exact
// threshold of level 9000, and the strip then reads full.
TEST_F(MachineTest, ExperiencePastLevel9001IsPinnedToLevel9000) {
    ASSERT_TRUE(OpenMachine());
    g_nExperience = 100 * GetExperienceForLevel(9001) - 1;
    ChooseStops(kLosing);
    Press(kSpin);
    PlayUntil(G::STATE_IDLE);
    EXPECT_EQ(g_nExperience, 100 * GetExperienceForLevel(9000));
    EXPECT_TRUE(g_bReachedMaxLevel);
    EXPECT_EQ(LabelText(Machine()->m_pExpLabel), "100.00%");
}

}  // namespace
