// The level-up bonus wheel as a player meets it: reached by a spin that levels up, the draw and where
// the wheel stops for it, the turning ticks, speeds, sounds and pointer, the level multiplier and its
// texts, the prize counted straight into the balance, and the round's way back to the machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/Settings.h"
#include "game/GameGlobals.h"
#include "machine/LevelWheel.h"
#include "machine/MachineSession.h"
#include "moblib/sprites/MobSprite.h"
#include "slot/Random.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;

constexpr DesignPoint kWheelSpin{913, 623};
constexpr DesignPoint kLevelUpBonus{512, 598};  // the level-up popup's button, when it shows

std::string Credits(unsigned long long value, bool bDollar) {
    char text[kCreditsStringSize];
    return FormatCreditsString(value, text, bDollar, true);
}

class BonusWheelTest : public MachineTest {
protected:
    // Seeds the game's random numbers so that the wheel's next draw is r.
    static void DrawNext(unsigned long r) {
        for (unsigned seed = 1; seed < 10000000; ++seed) {
            MobSeedRandom(seed);
            if (MobRandom(kBonusWheelTotalWeight) == r) {
                MobSeedRandom(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << r;
    }
    // Into the wheel from idle with the draw r, the way the level-up popup's button leads there.
    void EnterWheel(unsigned long r) {
        Machine()->DisableButtons();
        DrawNext(r);
        Machine()->m_eState = G::STATE_BONUS_ROUND_ENTER;
        Step();
        ASSERT_EQ(State(), G::STATE_BONUS_ROUND);
    }

    // The wheel after each frame of its turn.
    struct Turn {
        int lap, segment, subStep, speed, start, sound;
        float wheel, pointer;
    };
    // The spin button pressed; the frames until the wheel has stopped.
    std::vector<Turn> SpinWheel() {
        Press(kWheelSpin);
        std::vector<Turn> turns;
        while (
            (State() == G::STATE_BONUS_ROUND_ANIM_WAIT_ENTER || State() == G::STATE_BONUS_ROUND_ANIM_WAIT) &&
            turns.size() < 3000) {
            Step();
            const CSceneTorvaneTokensGame* m = Machine();
            turns.push_back({m->m_wheel.Lap(), m->m_wheel.Segment(), m->m_wheel.SubStep(), m->m_wheel.Speed(),
                             m->m_wheel.StartPhase(), m->m_nBonusSound, m->m_pWheel->getRotation(),
                             m->m_pWheelPointer->getRotation()});
        }
        return turns;
    }
    static void ExpectRoundGone(const CSceneTorvaneTokensGame* m) {
        EXPECT_EQ(m->m_pBonusBackground, nullptr);
        EXPECT_EQ(m->m_pWheelGroup, nullptr);
        EXPECT_EQ(m->m_pBonusSpinMenu, nullptr);
        EXPECT_EQ(m->m_pBonusOutro, nullptr);
        for (CMobSound* sound : CSceneGame::s_pBonusRoundSounds) EXPECT_EQ(sound, nullptr);
    }
};

TEST_F(BonusWheelTest, ASpinThatLevelsUpSpinsTheWheelAndItsPrizeGoesStraightIntoTheBalance) {
    ASSERT_TRUE(OpenMachine());
    g_nNumWandsOwned = 1;                                // for help bubble 3 after the round
    g_nExperience = 100 * GetExperienceForLevel(2) - 1;  // a hundredth of a point short of level 2
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (State() == G::STATE_LEVEL_UP_POPUP) Tap(kLevelUpBonus);
            return State() == G::STATE_BONUS_ROUND;
        },
        30.0f));
    CSceneTorvaneTokensGame* m = Machine();
    ASSERT_EQ(GetLevel(), 2);
    EXPECT_EQ(LabelText(m->m_pBonusTitle), "BONUS ROUND");
    EXPECT_EQ(LabelText(m->m_pBonusCreditsLabel), LabelText(m->m_pCreditsLabel));
    EXPECT_TRUE(m->m_pBonusSpinButton->isEnabled());
    const unsigned long long prize = GameMachineSession().WheelPrize().nPrize;
    bool inTable = false;
    for (const sBonusWheelEntry& e : g_sBonusWheelTable) inTable |= prize == e.nPrize * 100ULL;
    EXPECT_TRUE(inTable) << prize;
    const unsigned long long credited = prize * 12 / 10;  // level 2: 1.2 times
    const unsigned long long balance = MoneyBalance();
    const unsigned long long totalWon = g_sScoreCardStats.nTotalWon;
    const std::string winLabel = LabelText(m->m_pWinLabel);

    // Pressed twice: the second press is no longer in state 46 and the turn goes on.
    Press(kWheelSpin);
    Step(3);
    Press(kWheelSpin);
    EXPECT_EQ(State(), G::STATE_BONUS_ROUND_ANIM_WAIT);
    EXPECT_FALSE(m->m_pBonusSpinButton->isEnabled());
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_BONUS_ROUND_OUTRO, 30.0f)).back(), G::STATE_BONUS_ROUND_OUTRO);
    EXPECT_EQ(MoneyBalance(), balance) << "nothing is counted before the outro";
    EXPECT_EQ(GameMachineSession().WheelPrize().nCredits, credited);

    // The count: a step every 0.15 s, the rest last, straight into the balance.
    const unsigned long long step = m->m_wheelCount.Step();
    EXPECT_EQ(step, static_cast<unsigned long long>(static_cast<double>(credited) / 23.333332f));
    std::vector<unsigned long long> increments;
    std::vector<int> gaps;
    unsigned long long last = MoneyBalance();
    int frames = 0, lastTick = 0;
    while (State() == G::STATE_BONUS_ROUND_OUTRO && frames < 600) {
        Step();
        ++frames;
        if (MoneyBalance() != last) {
            increments.push_back(MoneyBalance() - last);
            gaps.push_back(frames - lastTick);
            lastTick = frames;
            last = MoneyBalance();
        }
        EXPECT_EQ(g_nGameWin, 0u);
        EXPECT_EQ(g_nLastCreditsWon, 0u) << "the win box does not see the prize";
        EXPECT_EQ(LabelText(m->m_pWinLabel), winLabel);
        if (m->m_pBonusCreditsLabel) {
            EXPECT_EQ(LabelText(m->m_pBonusCreditsLabel), Credits(MoneyBalance(), false));
        }
    }
    ASSERT_FALSE(increments.empty());
    EXPECT_EQ(increments.size(), (credited + step - 1) / step);
    for (size_t i = 0; i + 1 < increments.size(); ++i) EXPECT_EQ(increments[i], step);
    EXPECT_LE(increments.back(), step);
    for (int gap : gaps) EXPECT_EQ(gap, 5) << "0.15 s of 1/30 s frames";

    const std::vector<int> after = StatesOf(PlayUntil(G::STATE_IDLE));
    EXPECT_EQ(after, (std::vector<int>{G::STATE_BONUS_ROUND_EXIT, 67, 38, 4, 8}));
    EXPECT_EQ(MoneyBalance(), balance + credited);
    EXPECT_EQ(LabelText(m->m_pCreditsLabel), Credits(MoneyBalance(), false));
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], credited);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LINE_WIN], 0u);
    EXPECT_EQ(g_sScoreCardStats.nTotalWon, totalWon) << "not a win of the machine's statistics";
    EXPECT_TRUE(m->m_bHelpBubbleShown) << "help bubble 3: the player owns a booster";
    EXPECT_FALSE(g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS]);
    ExpectRoundGone(m);
    ExpectBalanced();
    // The save point after the round wrote the prize.
    const unsigned long long counted = MoneyBalance();
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinaryFromPath(DocPath("ud.dat").c_str()));
    EXPECT_EQ(MoneyBalance(), counted);
}

struct DrawCase {
    const char* name;
    unsigned long draw;
    int coins;
    int target;  // 21: past the last segment, so the final lap runs out
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class BonusWheelDrawTest : public BonusWheelTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BonusWheelDrawTest, EveryPrizeStopsAtItsFirstPositionAndIsPaidTimesTheLevelMultiplier) {
    const DrawCase& c = GetParam();
    ASSERT_TRUE(OpenMachine());
    const unsigned long long balance = MoneyBalance();
    EnterWheel(c.draw);
    CSceneTorvaneTokensGame* m = Machine();
    EXPECT_EQ(GameMachineSession().WheelPrize().nPrize, c.coins * 100ULL);
    EXPECT_EQ(m->m_wheel.Target(), c.target);

    const std::vector<Turn> turns = SpinWheel();
    ASSERT_EQ(State(), G::STATE_BONUS_ROUND_COLLECT_ENTER);
    const Turn& stop = turns.back();
    const int segment = c.target == 21 ? 1 : c.target;
    EXPECT_EQ(stop.lap, c.target == 21 ? 4 : 3);
    EXPECT_EQ(stop.segment, segment);
    EXPECT_EQ(stop.subStep, 0);
    EXPECT_FLOAT_EQ(stop.wheel, (segment - 1) * 18.0f);

    PlayUntil(G::STATE_IDLE);
    ASSERT_EQ(State(), G::STATE_IDLE);
    const unsigned long long credited = c.coins * 110ULL;  // level 1: 1.1 times
    EXPECT_EQ(MoneyBalance(), balance + credited);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], credited);
    EXPECT_EQ(g_nLastCreditsWon, 0u);
    ExpectRoundGone(m);
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(
    Draws, BonusWheelDrawTest,
    ::testing::Values(DrawCase{"Draw0", 0, 50, 16},          // the first entry
                      DrawCase{"Draw15", 15, 50, 16},        // its last draw
                      DrawCase{"Draw16", 16, 50, 16},        // entry 1, position 15, stops at entry 0's
                      DrawCase{"Draw200", 200, 100, 20},     // entry 6, position 11, stops at position 1
                      DrawCase{"Draw1743", 1743, 1500, 19},  // the last draw before the top prize
                      DrawCase{"Draw1744", 1744, 2000, 21},  // the top prize's first draw
                      DrawCase{"Draw1751", 1751, 2000, 21}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

TEST_F(BonusWheelTest, TheWheelTurnsInTicksThatSlowOverTheLastSegmentsWithItsSoundsAndPointer) {
    ASSERT_TRUE(OpenMachine());
    EnterWheel(0);  // 50 coins: target 16
    const int target = Machine()->m_wheel.Target();
    ASSERT_EQ(target, 16);
    const std::vector<Turn> turns = SpinWheel();
    ASSERT_GT(turns.size(), 10u);

    // Frame 0 enters the turn; ticks 1 and 2 only advance the start; tick 3 begins the first lap
    // without moving. At 1/30 s frames every frame ticks.
    EXPECT_EQ(turns[0].start, 0);
    EXPECT_FLOAT_EQ(turns[0].wheel, 0.0f);
    EXPECT_EQ(turns[1].start, 1);
    EXPECT_EQ(turns[2].start, 2);
    EXPECT_EQ(turns[3].start, 3);
    EXPECT_EQ(turns[3].lap, 1);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(turns[i].segment, 1);
        EXPECT_EQ(turns[i].subStep, 0);
    }
    EXPECT_EQ(turns[2].sound, -1);
    EXPECT_EQ(turns[3].sound, 2) << "bonus_round_wheel_spin.ogg";

    // Each later tick: the speed for the lap and the segment it started from, then the move.
    std::vector<int> sounds{turns[0].sound, turns[3].sound};
    for (size_t i = 4; i < turns.size(); ++i) {
        const Turn &was = turns[i - 1], &now = turns[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        if (now.sound != sounds.back()) sounds.push_back(now.sound);
        EXPECT_FLOAT_EQ(now.wheel, (now.segment - 1) * 18.0f + now.subStep * 0.5625f);
        EXPECT_FLOAT_EQ(now.pointer, static_cast<float>(-now.subStep)) << "the pointer leans as pegs pass";
        EXPECT_LE(now.subStep, 32);
        if (was.lap == 3 && was.segment == target) break;  // the stop
        int speed = was.speed;
        if (was.lap == 1) {
            speed = 10;
        } else if (was.lap == 2) {
            if (was.segment >= 15)
                speed = 6;
            else if (was.segment >= 10)
                speed = 8;
            else if (was.segment >= 5)
                speed = 10;
        } else {
            const int s = was.segment;
            if (s >= target - 7) speed = 5;
            if (s >= target - 5) speed = 4;
            if (s >= target - 3) speed = 3;
            if (s >= target - 2) speed = 2;
            if (s >= target - 1) speed = 1;
        }
        EXPECT_EQ(now.speed, speed) << "lap " << was.lap << ", segment " << was.segment;
        const int moved = was.subStep + speed;
        EXPECT_EQ(now.subStep, moved > 32 ? moved - 32 : moved);
    }
    // Faster sound, then the two slow ones over the last stretches, then silence at the stop.
    EXPECT_EQ(sounds, (std::vector<int>{-1, 2, 3, 4, -1}));
    EXPECT_EQ(turns.back().lap, 3);
    EXPECT_EQ(turns.back().segment, target);
    EXPECT_GT(Machine()->m_wheel.SlowCount1(), Machine()->m_wheel.SlowCount2());
    EXPECT_GT(Machine()->m_wheel.SlowCount2(), 0);
}

struct LevelCase {
    const char* name;
    int level;
    unsigned long draw;
    const char* prize;       // the drawn prize, as the sum writes it
    const char* multiplier;  // "%.1f " of 1 + level / 10
    unsigned long long credited;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class BonusWheelLevelTest : public BonusWheelTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BonusWheelLevelTest, TheOutroWritesThePrizeTimesTheLevelMultiplier) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(OpenMachine());
    g_nExperience = 100 * GetExperienceForLevel(c.level);
    ASSERT_EQ(GetLevel(), c.level);
    EnterWheel(c.draw);
    SpinWheel();
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_BONUS_ROUND_OUTRO)).back(), G::STATE_BONUS_ROUND_OUTRO);
    CSceneTorvaneTokensGame* m = Machine();
    const unsigned long long balance = MoneyBalance();
    const std::string newPrize = Credits(c.credited, true);
    EXPECT_EQ(LabelText(m->m_pBonusOutroPrize), newPrize);
    EXPECT_EQ(LabelText(m->m_pBonusOutroMultiplier),
              std::string("$") + c.prize + " x " + c.multiplier + " level multiplier = " + newPrize);
    EXPECT_EQ(LabelText(m->m_pBonusOutroBalance), Credits(balance, true) + " + BONUS OF " + newPrize + " = " +
                                                      Credits(balance + c.credited, true));
    EXPECT_TRUE(m->m_pBonusOutro->isVisible());
    PlayUntil(G::STATE_IDLE);
    EXPECT_EQ(MoneyBalance(), balance + c.credited);
    ExpectBalanced();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BonusWheelLevelTest,
    ::testing::Values(LevelCase{"Level1", 1, 64, "100.00", "1.1 ", 11000},  // entry 4: 100 coins
                      LevelCase{"Level3", 3, 0, "50.00", "1.3 ", 6500},     // exactly 65 coins, no float loss
                      LevelCase{"Level5", 5, 64, "100.00", "1.5 ", 15000},
                      LevelCase{"Level10", 10, 64, "100.00", "2.0 ", 20000},
                      LevelCase{"Level25", 25, 1744, "2000.00", "3.5 ", 700000}),  // separators in the sums
    [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

TEST_F(BonusWheelTest, ARoundWhoseScreenCannotBeBuiltIsSkippedAndTheLevelUpStillEnds) {
    ASSERT_TRUE(OpenMachine());
    g_nNumLines = 5;
    g_bAutoBumpLines = true;  // the level-up raised the line limit
    g_nNumWandsOwned = 0;     // no booster: no help bubble 3
    const unsigned long long balance = MoneyBalance();
    const unsigned long long experience = g_nExperience;
    char saved[sizeof g_szAppImageCommonDir];
    std::memcpy(saved, g_szAppImageCommonDir, sizeof saved);
    std::snprintf(g_szAppImageCommonDir, sizeof g_szAppImageCommonDir, "%s", "no/such/folder");
    Machine()->DisableButtons();
    Machine()->m_eState = G::STATE_BONUS_ROUND_ENTER;
    const std::vector<int> states = StatesOf(PlayUntil(G::STATE_IDLE));
    std::memcpy(g_szAppImageCommonDir, saved, sizeof saved);

    EXPECT_EQ(states, (std::vector<int>{45, 53, 67, 38, 4, 8}));
    EXPECT_EQ(MoneyBalance(), balance);
    EXPECT_EQ(g_nExperience, experience) << "the spin's experience is not added again";
    EXPECT_EQ(g_nNumLines, 15) << "max bet under the new limits";
    EXPECT_FALSE(g_bAutoBumpLines);
    EXPECT_FALSE(Machine()->m_bHelpBubbleShown);
    EXPECT_TRUE(g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS]) << "still due";
    ExpectRoundGone(Machine());
    ExpectBalanced();
}

TEST_F(BonusWheelTest, TheBackKeyWaitsForThePrizeAndEverySaveOnTheWayKeepsIt) {
    ASSERT_TRUE(OpenMachine());
    SetBalance(10000000);                                      // the level's raised limits stay affordable
    g_bEnableFeatures = false;                                 // the spin plays as chosen
    const unsigned long long balance = MoneyBalance() - 3000;  // after the spin's bet
    g_nExperience = 100 * GetExperienceForLevel(10) - 1;       // level 10 awards a booster: the popup shows
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_LEVEL_UP_POPUP)).back(), G::STATE_LEVEL_UP_POPUP);
    // The wheel's prize is drawn with the level-up and saved with it.
    const unsigned long long owed = GameMachineSession().WheelPrize().nCredits;
    EXPECT_EQ(owed, BonusWheelPrizeForLevel(GameMachineSession().WheelPrize().nPrize, 10));
    ASSERT_GT(owed, 0u);
    EXPECT_EQ(MoneyHeldAward(MONEY_LEVEL_WHEEL), owed);
    EXPECT_EQ(MoneyBalanceToSave(), balance + owed);
    // The state file of the popup's save, read at the end (reading it sets the game's state).
    std::filesystem::copy_file(DocPath("ud.dat"), DocPath("at_popup.dat"));

    // The back key does nothing from the popup to the end of the count.
    struct Stage {
        const char* name;
        std::function<void()> reach;
    } stages[] = {
        {"popup", [] {}},
        {"wheel waiting",
         [&] {
             Tap(kLevelUpBonus);
             PlayUntil(G::STATE_BONUS_ROUND, 1.0f);
         }},
        {"wheel turning",
         [&] {
             Press(kWheelSpin);
             Step(20);
         }},
        {"count",
         [&] {
             PlayUntil(G::STATE_BONUS_ROUND_OUTRO, 30.0f);
             Step(12);
         }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.reach();
        const int state = State();
        Back();
        Step(2);
        ASSERT_TRUE(IsShowing("CSceneTorvaneTokensGame", -1));
        EXPECT_TRUE(State() == state || (state == G::STATE_BONUS_ROUND_ANIM_WAIT && State() > state))
            << state << " became " << State();
        EXPECT_EQ(MoneyBalanceToSave(), balance + owed) << "a save now keeps the whole prize";
    }
    ASSERT_TRUE(RunUntilTrue([&] { return State() == G::STATE_IDLE; }, 30.0f));
    EXPECT_EQ(MoneyBalance(), balance + owed);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], owed);
    EXPECT_EQ(MoneyHeldAward(MONEY_LEVEL_WHEEL), 0u);
    // Collected: the back key leaves again.
    Back();
    ASSERT_TRUE(RunUntil("CSceneMenu", -1, 10.0f));
    for (CMobSound* sound : CSceneGame::s_pBonusRoundSounds) EXPECT_EQ(sound, nullptr);
    ExpectBalanced();

    // Closed at the popup, the player would have kept the wheel's prize.
    long long saved = -1;
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinaryFromPath(
        DocPath("at_popup.dat").c_str(),
        [](const sStateRecordRead& r, void* context) {
            if (r.tag == DATA_TAG_CREDITS_AVAILABLE) *static_cast<long long*>(context) = r.rawValue;
        },
        &saved));
    EXPECT_EQ(saved, static_cast<long long>(balance + owed));
}

}  // namespace
