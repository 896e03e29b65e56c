// The options screen played through the driver: the switches, the volume slider and the mixers, the
// help popup and its scrolling, the privacy page and leaving.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/state/Globals.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/Settings.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/ui/MobClippingNode.h"
#include "moblib/ui/MobMenu.h"
#include "platform/engine/Slider.h"
#include "screens/Options.h"
#include "screens/ScreenSettings.h"
#include "screens/SupportMail.h"
#include "tests/screens/ScreensTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using screenstest::LabelText;

// Where the player touches the controls (design coordinates).
constexpr scenetest::DesignPoint kMute{326, 248};
constexpr scenetest::DesignPoint kTapToSpin{830, 248};
constexpr scenetest::DesignPoint kDoubleUp{326, 352};
constexpr scenetest::DesignPoint kFeatures{830, 352};
constexpr scenetest::DesignPoint kInfo{48, 32};
constexpr scenetest::DesignPoint kPrivacy{256, 590};
constexpr scenetest::DesignPoint kExit{512, 734};
constexpr scenetest::DesignPoint kPopupFirst{320, 590};   // Support, Rate
constexpr scenetest::DesignPoint kPopupSecond{682, 590};  // Cancel, Not now

// The slider's bar starts at design x 457 and is 414 units long for the range 0 to 10.
constexpr float SliderX(float value) {
    return 457.0f + 41.4f * value;
}

class OptionsTest : public screenstest::ScreenTest {
protected:
    CSceneOptions* Options() const { return Screen<CSceneOptions>(); }
    bool OpenOptions() {
        return ReachLobby() && Open(SCENE_OPTIONS, "CSceneOptions") &&
               RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 1.0f);
    }
    bool Shown(int tag) const {
        eng::Node* item = Options()->GetOptionsMenu()->getChildByTag(tag);
        return item && item->isVisible();
    }
    static float Mixer(int type) { return CMobSoundManager::SharedSoundManager()->GetMixerVolume(type); }
};

TEST_F(OptionsTest, SwitchesFlipTheirGlobalsAndPersistAfterLeaving) {
    ASSERT_TRUE(OpenOptions());
    EXPECT_TRUE(LoggedWithParam("Entered", "Entered", "Options"));
    struct Switch {
        scenetest::DesignPoint at;
        bool* global;
        int onTag, offTag;
    } switches[] = {
        {kMute, &g_bMute, CSceneOptions::TAG_MUTE_ON, CSceneOptions::TAG_MUTE_OFF},
        {kTapToSpin, &g_bTapToSpin, CSceneOptions::TAG_TAP_TO_SPIN_ON, CSceneOptions::TAG_TAP_TO_SPIN_OFF},
        {kDoubleUp, &g_bEnableDoubleUp, CSceneOptions::TAG_DOUBLE_UP_ON, CSceneOptions::TAG_DOUBLE_UP_OFF},
        {kFeatures, &g_bEnableFeatures, CSceneOptions::TAG_FEATURES_ON, CSceneOptions::TAG_FEATURES_OFF},
    };
    bool before[4];
    for (int i = 0; i < 4; ++i) {
        const Switch& s = switches[i];
        before[i] = *s.global;
        EXPECT_EQ(Shown(s.onTag), before[i]) << i;
        EXPECT_NE(Shown(s.offTag), before[i]) << i;
        g_pSoundList[kSoundButton]->Stop();
        Tap(s.at);
        EXPECT_EQ(*s.global, !before[i]) << i;
        EXPECT_EQ(Shown(s.onTag), !before[i]) << i;
        EXPECT_NE(Shown(s.offTag), !before[i]) << i;
        EXPECT_TRUE(g_pSoundList[kSoundButton]->IsPlaying()) << i;
    }
    Tap(kTapToSpin);  // and back again: the other item of the pair takes the touch
    EXPECT_EQ(g_bTapToSpin, before[1]);
    Tap(kTapToSpin);

    CSceneOptions* options = Options();
    Tap(kExit);
    EXPECT_TRUE(options->HasLeft());
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 2.0f));

    // The saved file and its backup hold the flipped switches.
    for (const char* file : {"ud.dat", "backup_ud.dat"}) {
        for (int i = 0; i < 4; ++i) *switches[i].global = before[i];
        ASSERT_TRUE(CSettings().LoadBinary(file)) << file;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(*switches[i].global, !before[i]) << file << " " << i;
    }
}

TEST_F(OptionsTest, LeavingSavesOnlyTheFirstTime) {
    ASSERT_TRUE(OpenOptions());
    CSceneOptions* options = Options();
    options->retain();
    Tap(kTapToSpin);
    const bool saved = g_bTapToSpin;
    Back();  // the back key leaves and saves as the exit button does
    EXPECT_TRUE(options->HasLeft());
    // Whatever reaches the screen after that neither saves nor leaves again.
    g_bTapToSpin = !saved;
    const int lobbies = screenstest::CTestLobby::s_nBuilt;
    options->onMenuButtonCallback(nullptr);
    options->onBackKey();
    options->release();
    EXPECT_EQ(screenstest::CTestLobby::s_nBuilt, lobbies);
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 2.0f));
    ASSERT_TRUE(CSettings().LoadBinary("ud.dat"));
    EXPECT_EQ(g_bTapToSpin, saved);
}

TEST_F(OptionsTest, SliderSetsTheVolumeByItsWholeTenths) {
    ASSERT_TRUE(OpenOptions());
    eng::Slider* slider = Options()->GetVolumeSlider();
    EXPECT_FLOAT_EQ(slider->getValue(), g_nVolumeSfx / 10.0f);
    EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_SFX), g_nVolumeSfx / 100.0f);

    slider->setValue(7.95f);
    EXPECT_EQ(g_nVolumeSfx, 79);
    EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_SFX), 0.79f);
    EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_MUSIC), 0.79f);

    // Touches on the bar, as a player sets it.
    struct Case {
        float x;
        int volume;
    } cases[] = {
        {SliderX(2.55f), 25}, {SliderX(0.0f) - 10, 0}, {SliderX(10.0f) + 10, 100}, {SliderX(5.0f), 50}};
    for (const Case& c : cases) {
        Tap({c.x, 144});
        EXPECT_EQ(g_nVolumeSfx, c.volume) << c.x;
        EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_SFX), c.volume / 100.0f) << c.x;
        EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_MUSIC), c.volume / 100.0f) << c.x;
    }
}

TEST_F(OptionsTest, MuteWinsOverTheSliderUntilItIsTurnedOff) {
    ASSERT_TRUE(OpenOptions());
    ASSERT_FALSE(g_bMute);
    Tap(kMute);
    ASSERT_TRUE(g_bMute);
    EXPECT_EQ(Mixer(CMobSoundManager::MIXER_SFX), 0.0f);
    EXPECT_EQ(Mixer(CMobSoundManager::MIXER_MUSIC), 0.0f);

    m_driver->drag(SliderX(8.0f), 144, SliderX(3.0f), 144);
    Step();
    EXPECT_EQ(g_nVolumeSfx, 30);
    EXPECT_EQ(Mixer(CMobSoundManager::MIXER_SFX), 0.0f);
    EXPECT_EQ(Mixer(CMobSoundManager::MIXER_MUSIC), 0.0f);

    Tap(kMute);
    EXPECT_FALSE(g_bMute);
    EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_SFX), 0.3f);
    EXPECT_FLOAT_EQ(Mixer(CMobSoundManager::MIXER_MUSIC), 0.3f);
}

TEST_F(OptionsTest, HelpPopupShowsTheTextAndDisablesTheControls) {
    ASSERT_TRUE(OpenOptions());
    g_pSoundList[kSoundButton]->Stop();
    Tap(kInfo);
    EXPECT_TRUE(g_pSoundList[kSoundButton]->IsPlaying());
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 0.2f));
    CSceneOptions* options = Options();
    EXPECT_EQ(LabelText(options->GetPopupTitle()), "FAQ/HELP");
    EXPECT_EQ(LabelText(options->GetPopupText()), MobOptionsHelpText());
    EXPECT_EQ(options->GetPopupVisibleRect(), eng::Rect(32, 48, 960, 672));
    // The title's line reaches at most into the text's first line's top padding, not its letters.
    const eng::Rect title = layouttest::LabelBox(options->GetPopupTitle());
    const eng::Rect text = layouttest::LabelBox(options->GetPopupText());
    EXPECT_LE(text.maxY() - title.minY(), 8.5f) << "title over text";
    // The text scrolls above the buttons, never under them (engine units, y up).
    const float clipBottom = options->GetPopupClip()->GetClippingRegion().minY();
    for (eng::Node* button : options->GetPopupMenu()->getChildren())
        EXPECT_LE(layouttest::WorldBox(button).maxY(), clipBottom);
    EXPECT_EQ(options->GetPopupMenu()->getChildren().size(), 2u);
    EXPECT_FALSE(options->GetOptionsMenu()->isEnabled());
    EXPECT_FALSE(options->GetExitMenu()->isEnabled());
    EXPECT_FALSE(options->GetVolumeSlider()->isEnabled());

    // Under the popup, the switches, the slider and the exit button do nothing.
    const bool tapToSpin = g_bTapToSpin;
    const int volume = g_nVolumeSfx;
    Tap(kTapToSpin);
    Tap({SliderX(1.0f), 144});
    Tap(kExit);
    EXPECT_EQ(g_bTapToSpin, tapToSpin);
    EXPECT_EQ(g_nVolumeSfx, volume);
    EXPECT_FALSE(options->HasLeft());

    // Cancel closes it and gives the controls back.
    Tap(kPopupSecond);
    EXPECT_EQ(options->GetPopupContainer(), nullptr);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
    EXPECT_TRUE(options->GetOptionsMenu()->isEnabled());
    EXPECT_TRUE(options->GetExitMenu()->isEnabled());
    EXPECT_TRUE(options->GetVolumeSlider()->isEnabled());
    EXPECT_FALSE(options->isTouchEnabled());
    Tap(kTapToSpin);
    EXPECT_NE(g_bTapToSpin, tapToSpin);
}

// The help text tells the rules this game plays by: the coin bonus fills in two hours to 1,000.00,
// the lobby's free wheel is called DAILY SPIN and turns every four hours, and the version is the one
// the options screen shows.
TEST_F(OptionsTest, HelpTextStatesThisGamesRulesAndVersion) {
    std::snprintf(g_szVersion, sizeof g_szVersion, "%s", "7.8.9");
    ASSERT_TRUE(OpenOptions());
    Tap(kInfo);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 0.2f));
    const std::string text = LabelText(Options()->GetPopupText());
    for (const char* says : {"fills up in 2 hours,\nup to a max of 1,000.00 in virtual Coins",
                             "the DAILY SPIN wheel", "free to spin every 4 hours", "Version: 7.8.9\n"})
        EXPECT_NE(text.find(says), std::string::npos) << says << "\n" << text;
    for (const char* never : {"4 hours.\nYou can increase", "$300.00", "DAILY COINS", "1.6.5"})
        EXPECT_EQ(text.find(never), std::string::npos) << never;
    // The figures are the game's own: a bonus started two hours ago is at its cap of 1,000.00.
    g_nMaxBonusCredits = kLobbyMaxBonusCredits;
    g_dwBonusCreditTime = 1000;
    EXPECT_EQ(CalculateBonusCoinsAt(1000 + 2 * 3600), 100000u);
    EXPECT_LT(CalculateBonusCoinsAt(1000 + 2 * 3600 - 60), 100000u);
    // The version line of the screen says the same version.
    bool versionShown = false;
    for (eng::Node* child : Options()->getChildren())
        if (auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child))
            versionShown = versionShown || LabelText(label).rfind("Version 7.8.9 Build ", 0) == 0;
    EXPECT_TRUE(versionShown);
}

TEST_F(OptionsTest, HelpTextScrollsByDragInsideThePopup) {
    ASSERT_TRUE(OpenOptions());
    Tap(kInfo);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 0.2f));
    CSceneOptions* options = Options();
    eng::Node* container = options->GetPopupContainer();
    const int limit = options->GetScrollLimit();
    ASSERT_GT(limit, 640) << "the text is much taller than the window";

    struct Drag {
        scenetest::DesignPoint from, to;
        float y;  // the container's position afterwards
    } drags[] = {
        {{512, 400}, {512, 412}, 0.0f},    // under 16 units: no scroll
        {{512, 500}, {512, 300}, 200.0f},  // up by 200: the text follows the finger
        // Down by 100 in steps of 12.5: the first step is within 16 units of the start and only moves
        // the last point, so the text follows the other 87.5.
        {{512, 300}, {512, 400}, 112.5f},
        {{512, 200}, {512, 700}, 0.0f},                      // never below the first line
        {{1010, 600}, {1010, 100}, 0.0f},                    // outside the window: nothing
        {{512, 700}, {512, 60}, 640.0f},                     // up by 640
        {{512, 700}, {512, 60}, static_cast<float>(limit)},  // never past the last line
    };
    for (const Drag& d : drags) {
        m_driver->drag(d.from.x, d.from.y, d.to.x, d.to.y);
        Step();
        EXPECT_FLOAT_EQ(container->getPositionY(), d.y) << d.from.y << " -> " << d.to.y;
    }
    EXPECT_TRUE(options->HasScrolled());
    EXPECT_TRUE(IsShowing("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT));
}

TEST_F(OptionsTest, PrivacyButtonOpensThePageOnlyFromIdle) {
    ASSERT_TRUE(OpenOptions());
    Tap(kPrivacy);  // the frame after the tap opens the page
    EXPECT_EQ(State(), CSceneOptions::STATE_PRIVACY_POLICY);
    ASSERT_EQ(m_host.CountOf("OpenURL"), 1u);
    EXPECT_EQ(screenstest::Arg(m_host.CallsTo("OpenURL")[0], 0),
              MobScreenSetting(ScreenSettingKeys::kPrivacyPage));
    EXPECT_FALSE(Options()->GetOptionsMenu()->isEnabled());
    Wait(3.9f);
    EXPECT_EQ(State(), CSceneOptions::STATE_PRIVACY_POLICY);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
    EXPECT_TRUE(Options()->GetOptionsMenu()->isEnabled());

    // After the support e-mail the controls are back while the screen waits; privacy is ignored then.
    Tap(kInfo);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 0.2f));
    Tap(kPopupFirst);
    for (int expected : {CSceneOptions::STATE_SUPPORT_ENTER, CSceneOptions::STATE_SUPPORT}) {
        ASSERT_TRUE(RunUntil("CSceneOptions", expected, 0.5f));
        ASSERT_TRUE(Options()->GetOptionsMenu()->isEnabled());
        Tap(kPrivacy);
        EXPECT_EQ(State(), expected);
    }
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 1.0f));
    EXPECT_EQ(m_host.CountOf("OpenURL"), 1u);
}

}  // namespace
