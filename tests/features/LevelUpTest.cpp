// What the machine shows of the player's progress: the level-up popup and the booster it awards,
// the experience bar and its percentage, the help bubbles and their saved flags, the timed-sale
// clock and the sale badge.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "data/net/CMobServerTime.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobPosition.h"
#include "tests/features/BoosterTestSupport.h"

namespace {

using namespace featuretest;
using machinetest::kExperienceStrip;
using machinetest::kLosing;
using machinetest::kThreeScatters;
using machinetest::LabelText;

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(255, 255, 0);
const eng::Color3B kOrange(255, 127, 0);
const eng::Color3B kRed(255, 0, 0);

class LevelUpTest : public FeatureTest {
protected:
    // The values of the saved state file, by record tag, as the game would read them back.
    std::map<int, long long> Saved() const {
        std::map<int, long long> records;
        // Reading sets the game's state from the file: the same values, but for the balance, which
        // the file holds with the awards still to be counted in (the level-up wheel's prize).
        const unsigned long long balance = MoneyBalance();
        CSettings settings;
        EXPECT_TRUE(settings.LoadBinaryFromPath(
            DocPath("ud.dat").c_str(),
            [](const sStateRecordRead& r, void* context) {
                (*static_cast<std::map<int, long long>*>(context))[r.tag] = r.rawValue;
            },
            &records));
        MoneyRestoreBalance(balance);
        return records;
    }
    // One losing spin from just short of `level`, its states recorded until the machine waits.
    std::vector<int> SpinIntoLevel(int level) {
        g_nExperience = 100 * GetExperienceForLevel(level) - 1;
        ChooseStops(kLosing);
        Press(machinetest::kSpin);
        std::vector<int> states{State()};
        RunUntilTrue([&] {
            if (states.back() != State()) states.push_back(State());
            if (State() == G::STATE_BONUS_ROUND) m_driver->tap(kWheelSpin.x, kWheelSpin.y);
            return State() == G::STATE_IDLE || State() == G::STATE_LEVEL_UP_POPUP;
        });
        return states;
    }
    static bool Visited(const std::vector<int>& states, int state) {
        for (int s : states)
            if (s == state) return true;
        return false;
    }
    // The game clock at a day of the year the game was played, so that sales can start before now.
    static void SetClockToADay() { CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f); }
    // Stops the game clock's fraction at a whole second, so a frame or two do not pass a second.
    static void WholeSecond() {
        CMobServerTime* clock = CMobServerTime::getInstance();
        clock->setTime(clock->getTime(), 0, 0.0f);
    }
    std::string BubbleImage() const { return ImageOf(Machine()->m_pHelpBubble); }
};

TEST_F(LevelUpTest, LevelUpShowsThePopupExactlyWhenItAwardsABooster) {
    ASSERT_TRUE(OpenMachineAt(9, 0));
    struct Case {
        int level;
        bool maxLevel;       // the player has reached the top level before
        const char* window;  // null: no booster, no popup
        const char* text;
        bool bumpLines, bumpBet;
    } cases[] = {
        {10, false, "ui_level_up_window_booster.png", "YOU'RE NOW LEVEL 10", false, false},  // below 20
        {14, false, "ui_level_up_window_booster_line.png", "YOU'RE NOW LEVEL 14", true, false},
        {20, false, nullptr, nullptr, false, false},  // nothing rises, the level is short
        {22, false, nullptr, nullptr, false, false},
        {23, false, "ui_level_up_window_booster_bet.png", "YOU'RE NOW LEVEL 23", false, true},
        {24, false, "ui_level_up_window_booster.png", "YOU'RE NOW LEVEL 24", false,
         false},  // a multiple of 3
        // At the top level a raised limit awards nothing; only the level's length can.
        {25, true, nullptr, nullptr, false, false},
        {9000, true, "ui_level_up_window_booster.png", "YOU'RE AT MAX LEVEL", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        SetBalance(10000000);  // the bump to the new limits must stay affordable
        g_bReachedMaxLevel = c.maxLevel;
        const int boosters = g_nNumWandsOwned;
        const unsigned long long awarded = g_dwGameStats.nBoostersAwarded;
        const int denom = g_nDenomIndex, lines = g_nNumLines;
        const std::vector<int> states = SpinIntoLevel(c.level);
        EXPECT_TRUE(Visited(states, G::STATE_LEVEL_UP_POPUP_ENTER));
        EXPECT_EQ(GetLevel(), c.level);
        EXPECT_TRUE(g_bAchievementUnlocked[ACHIEVEMENT_LEVEL_UP]);
        CSceneGame* m = Machine();
        if (!c.window) {
            // Straight on to the wheel, with nothing awarded.
            EXPECT_FALSE(Visited(states, G::STATE_LEVEL_UP_POPUP));
            EXPECT_TRUE(Visited(states, G::STATE_BONUS_ROUND_ENTER));
            EXPECT_EQ(State(), G::STATE_IDLE);
            EXPECT_EQ(g_nNumWandsOwned, boosters);
            EXPECT_EQ(g_dwGameStats.nBoostersAwarded, awarded);
            EXPECT_EQ(g_nDenomIndex, denom);
            EXPECT_EQ(g_nNumLines, lines);
            continue;
        }
        ASSERT_EQ(State(), G::STATE_LEVEL_UP_POPUP);
        EXPECT_EQ(g_nNumWandsOwned, boosters + 1);
        EXPECT_EQ(g_dwGameStats.nBoostersAwarded, awarded + 1);
        EXPECT_EQ(g_bAutoBumpLines, c.bumpLines);
        EXPECT_EQ(g_bAutoBumpDenom, c.bumpBet);
        EXPECT_EQ(ImageOf(m->m_pWindow), c.window);
        EXPECT_EQ(LabelText(m->m_pWindowText[0]), c.text);
        EXPECT_EQ(FontOf(m->m_pWindowText[0]), "hatten_white_42.fnt");
        EXPECT_EQ(ColourOf(m->m_pWindowText[0]), eng::Color3B(0, 0, 0));
        EXPECT_TRUE(g_pSoundList[kSoundCheer]->IsPlaying()) << "the crowd cheers";
        EXPECT_FALSE(m->m_pSpinButton->isEnabled());
        EXPECT_FALSE(m->m_pStopButton->isEnabled());
        // Saved before the popup shows: the new level and the booster.
        const std::map<int, long long> saved = Saved();
        EXPECT_EQ(saved.at(DATA_TAG_EXPERIENCE), static_cast<long long>(g_nExperience));
        EXPECT_EQ(saved.at(DATA_TAG_NUM_WANDS_OWNED), boosters + 1);
        // The popup waits for its button, then the wheel; its end raises the bet to the new limits.
        Wait(1.0f);
        EXPECT_EQ(State(), G::STATE_LEVEL_UP_POPUP);
        EXPECT_NEAR(m->m_fBonusTime, 1.0f, 0.05f);
        Tap(kLevelUpBonus);
        EXPECT_NE(State(), G::STATE_LEVEL_UP_POPUP);
        EXPECT_EQ(m->m_pWindow, nullptr);
        EXPECT_EQ(m->m_pWindowMenu, nullptr);
        EXPECT_FALSE(g_pSoundList[kSoundCheer]->IsPlaying());
        ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}));
        EXPECT_FALSE(g_bAutoBumpLines || g_bAutoBumpDenom);
        if (c.bumpBet) {
            EXPECT_EQ(g_nDenomIndex, GetMaxBetIndexForLevel(c.level));
        }
        if (c.bumpLines) {
            EXPECT_EQ(g_nNumLines, GetMaxPayLinesForLevel(c.level));
        }
        if (!c.bumpBet && !c.bumpLines) {
            EXPECT_EQ(g_nCreditsBet, g_nDenomsList[denom] * static_cast<unsigned long long>(lines));
        }
    }
    // At the top level the bar is full and the percentage reads 100.
    EXPECT_EQ(LabelText(Machine()->m_pExpLabel), "100.00%");
    EXPECT_FLOAT_EQ(Machine()->m_pExpBar->getScaleX(), MobLib::g_fContentScaleX);
    ExpectBalanced();
}

TEST_F(LevelUpTest, LevelUpPopupWithoutItsArtGoesStraightToTheWheelWithTheBoosterAwarded) {
    ASSERT_TRUE(OpenMachineAt(9, 0));
    MissingImages missing;
    g_nExperience = 100 * GetExperienceForLevel(10) - 1;
    ChooseStops(kLosing);
    Press(machinetest::kSpin);
    ASSERT_TRUE(PlayUntilAny({G::STATE_LEVEL_UP_POPUP_ENTER}, 5.0f));
    Step();
    EXPECT_EQ(State(), G::STATE_BONUS_ROUND_ENTER);
    missing.Restore();  // the wheel has its art
    EXPECT_EQ(g_nNumWandsOwned, 1);
    EXPECT_EQ(Machine()->m_pWindow, nullptr);
    EXPECT_EQ(Machine()->m_pOverlay, nullptr);
    EXPECT_EQ(Machine()->m_pWindowText[0], nullptr);
    EXPECT_TRUE(g_pSoundList[kSoundCheer]->IsPlaying()) << "the cheer plays all the same";
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}));
    ExpectBalanced();
}

TEST_F(LevelUpTest, ExperienceBarIsSetAtOnceTheFirstTimeAndSlidesAfterwards) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    CSceneGame* m = Machine();
    EXPECT_EQ(LabelText(m->m_pExpLabel), "0.00%") << "a new player's experience, not the label's placeholder";
    EXPECT_FLOAT_EQ(m->m_pExpBar->getScaleX(), 0.0f);

    // 30 of level 2's 1,000 points: the first experience shown, at once.
    ChooseStops(kLosing);
    Press(machinetest::kSpin);
    ASSERT_TRUE(PlayUntilAny({G::STATE_ADD_EXPERIENCE}, 5.0f));
    EXPECT_EQ(LabelText(m->m_pExpLabel), "3.00%");
    EXPECT_EQ(m->m_pExpBarAction.get(), nullptr);
    EXPECT_NEAR(m->m_pExpBar->getScaleX(), 0.03f * MobLib::g_fContentScaleX, 1e-5);
    EXPECT_NE(m->m_pPulses[PULSE_EXP_LABEL].get(), nullptr) << "the percentage pulses";

    // The next 30 points slide the bar there in half a second.
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}, 2.0f));
    ChooseStops(kLosing);
    Press(machinetest::kSpin);
    ASSERT_TRUE(PlayUntilAny({G::STATE_ADD_EXPERIENCE}, 5.0f));
    EXPECT_EQ(LabelText(m->m_pExpLabel), "6.00%");
    ASSERT_NE(m->m_pExpBarAction.get(), nullptr);
    EXPECT_LT(m->m_pExpBar->getScaleX(), 0.05f * MobLib::g_fContentScaleX);
    Wait(0.3f);
    EXPECT_GT(m->m_pExpBar->getScaleX(), 0.04f * MobLib::g_fContentScaleX);
    EXPECT_LT(m->m_pExpBar->getScaleX(), 0.059f * MobLib::g_fContentScaleX);
    Wait(0.3f);
    EXPECT_NEAR(m->m_pExpBar->getScaleX(), 0.06f * MobLib::g_fContentScaleX, 1e-5);
    EXPECT_EQ(m->m_pExpBarAction.get(), nullptr) << "let go once done";

    // A machine built anew shows its first experience at once again.
    ASSERT_TRUE(ReenterMachine());
    EXPECT_EQ(Machine()->m_pExpBarAction.get(), nullptr);
    EXPECT_NEAR(Machine()->m_pExpBar->getScaleX(), 0.06f * MobLib::g_fContentScaleX, 1e-5);
    EXPECT_EQ(LabelText(Machine()->m_pExpLabel), "6.00%");
}

TEST_F(LevelUpTest, ExperienceBubbleStaysSevenSecondsEachTimeItIsShown) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    CSceneGame* m = Machine();
    ASSERT_FALSE(m->m_bHelpBubbleShown) << "no level-up bubble at level 1";
    Tap(kExperienceStrip);
    ASSERT_TRUE(m->m_bHelpBubbleShown);
    EXPECT_EQ(BubbleImage(), "ui_help_box_xp.png");
    EXPECT_EQ(m->m_pHelpBubble->getPosition(), MobDesignPoint(725, 69));
    EXPECT_EQ(m->m_pHelpBubble->getAnchorPoint(), eng::Vec2(0.0f, 1.0f));
    EXPECT_TRUE(g_pSoundList[kSoundLockedMachine]->IsPlaying());
    // Tapped away after 3 s and shown again: the new one has its own 7 s.
    Wait(3.0f);
    Tap(kExperienceStrip);
    EXPECT_FALSE(m->m_bHelpBubbleShown);
    EXPECT_EQ(m->m_pHelpBubble, nullptr);
    Tap(kExperienceStrip);
    ASSERT_TRUE(m->m_bHelpBubbleShown);
    Wait(6.9f);
    EXPECT_TRUE(m->m_bHelpBubbleShown);
    Wait(0.2f);
    EXPECT_FALSE(m->m_bHelpBubbleShown);
    EXPECT_EQ(m->m_pHelpBubble, nullptr);
    EXPECT_TRUE(g_bDisplayHelpPopups[HELP_POPUP_EXPERIENCE]) << "this one can show any time";
}

TEST_F(LevelUpTest, LevelUpBubbleShowsOnceAboveLevelOneAndItsFlagIsSaved) {
    ASSERT_TRUE(OpenMachineAt(2, 0));
    CSceneGame* m = Machine();
    ASSERT_TRUE(m->m_bHelpBubbleShown);
    EXPECT_EQ(BubbleImage(), "ui_help_box_levelup.png");
    EXPECT_EQ(m->m_pHelpBubble->getPosition(), MobDesignPoint(156, 464));
    EXPECT_FALSE(g_bDisplayHelpPopups[HELP_POPUP_LEVEL_UP]);
    Wait(7.1f);
    EXPECT_FALSE(m->m_bHelpBubbleShown);

    // The next save point keeps the flag; a machine built again does not show it.
    SpinIntoLevel(3);
    EXPECT_EQ(Saved().at(DATA_TAG_HELP_POPUP_4), 0);
    Tap(kLevelUpBonus);
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}));
    ASSERT_TRUE(ReenterMachine());
    EXPECT_NE(BubbleImage(), "ui_help_box_levelup.png");
}

TEST_F(LevelUpTest, BoostersBubbleFollowsTheFirstWheelWithABoosterOwned) {
    ASSERT_TRUE(OpenMachineAt(19, 0));
    Wait(7.1f);  // the level-up bubble of a machine built above level 1 goes
    ASSERT_FALSE(Machine()->m_bHelpBubbleShown);
    // Level 20 awards nothing: with no booster owned the bubble waits.
    SpinIntoLevel(20);
    ASSERT_EQ(State(), G::STATE_IDLE);
    EXPECT_FALSE(Machine()->m_bHelpBubbleShown);
    EXPECT_TRUE(g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS]);
    // Level 21 raises the bet and awards one: the bubble after the wheel, once.
    SpinIntoLevel(21);
    Tap(kLevelUpBonus);
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}));
    ASSERT_TRUE(Machine()->m_bHelpBubbleShown);
    EXPECT_EQ(BubbleImage(), "ui_help_box_boosters.png");
    EXPECT_EQ(Machine()->m_pHelpBubble->getPosition(), MobDesignPoint(461, 69));
    EXPECT_FALSE(g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS]);
    Wait(7.1f);
    SpinIntoLevel(24);
    Tap(kLevelUpBonus);
    ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}));
    EXPECT_FALSE(Machine()->m_bHelpBubbleShown);
    EXPECT_EQ(g_nNumWandsOwned, 2);
    ExpectBalanced();
}

TEST_F(LevelUpTest, SaleClockCountsDownInItsColoursAndHidesOutsideItsWindow) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    CSceneGame* m = Machine();
    SetClockToADay();
    g_dwTimedSaleDuration = 14400;
    struct Case {
        long long left;  // seconds of the sale still to run
        const char* text;
        eng::Color3B colour;
    } cases[] = {
        {7200, "02:00:00", kWhite},  {2700, "00:45:00", kYellow}, {7200, "02:00:00", kYellow},  // kept
        {1800, "00:30:00", kYellow}, {1799, "00:29:59", kOrange}, {900, "00:15:00", kOrange},
        {899, "00:14:59", kRed},     {0, "00:00:00", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WholeSecond();
        g_dwTimedSaleTimer =
            GetTimeInSeconds() + static_cast<unsigned long long>(c.left) - g_dwTimedSaleDuration;
        Step();
        EXPECT_TRUE(g_bTimedSale);
        EXPECT_TRUE(Shows(m->m_pSaleTimeLabel) && Shows(m->m_pSaleTimeBackground));
        EXPECT_EQ(LabelText(m->m_pSaleTimeLabel), c.text);
        EXPECT_EQ(ColourOf(m->m_pSaleTimeLabel), c.colour);
    }
    // Over, not begun, or a store sale announced: no clock and no timed sale.
    struct Closed {
        const char* name;
        long long start;  // the sale's start, from now
        int saleType;
    } closed[] = {{"over", -14401, 0}, {"not begun", 10, 0}, {"store sale", -60, 2}};
    for (const Closed& c : closed) {
        SCOPED_TRACE(c.name);
        WholeSecond();
        g_eSaleType = c.saleType;
        g_dwTimedSaleTimer =
            static_cast<unsigned long long>(static_cast<long long>(GetTimeInSeconds()) + c.start);
        Step();
        EXPECT_FALSE(g_bTimedSale);
        EXPECT_FALSE(Shows(m->m_pSaleTimeLabel) || Shows(m->m_pSaleTimeBackground));
    }
}

TEST_F(LevelUpTest, SaleClockHidesWhileFreeSpinsRunWithoutEndingTheSale) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    CSceneGame* m = Machine();
    SetClockToADay();
    g_dwTimedSaleTimer = GetTimeInSeconds() - 60;
    Step();
    ASSERT_TRUE(Shows(m->m_pSaleTimeLabel));
    ChooseStops(kThreeScatters);
    Press(machinetest::kSpin);
    ASSERT_TRUE(RunUntilTrue([&] { return Shows(m->m_pFreeSpinBox); }, 20.0f));
    Step();
    EXPECT_FALSE(Shows(m->m_pSaleTimeLabel) || Shows(m->m_pSaleTimeBackground));
    EXPECT_TRUE(g_bTimedSale);
}

TEST_F(LevelUpTest, StoreSaleShowsItsPulsingBadge) {
    ASSERT_TRUE(OpenMachineAt(1, 0));
    EXPECT_EQ(Machine()->m_pSaleBurst, nullptr);
    // A double-coins sale announced, then the machine entered again.
    g_eSaleType = 2;
    ASSERT_TRUE(ReenterMachine());
    CSceneGame* m = Machine();
    ASSERT_NE(m->m_pSaleBurst, nullptr);
    EXPECT_EQ(ImageOf(m->m_pSaleBurst), "ui_store_sale_burst_2x.png");
    EXPECT_EQ(m->m_pSaleBurst->getPosition(), MobDesignPoint(400, 32));
    ASSERT_NE(m->m_pSaleBurstAction.get(), nullptr);
    const float rest = 0.5f * MobLib::g_fContentScaleX;
    EXPECT_NEAR(m->m_pSaleBurst->getScaleX(), rest, 0.02f);
    Wait(0.4f);
    EXPECT_NEAR(m->m_pSaleBurst->getScaleX(), 0.4f * MobLib::g_fContentScaleX, 0.02f);
    Wait(0.6f);
    EXPECT_NEAR(m->m_pSaleBurst->getScaleX(), rest, 0.02f) << "and back, for ever";
    EXPECT_FALSE(Shows(m->m_pSaleTimeLabel)) << "no timed sale during a store sale";
}

}  // namespace
