/*
 * Builds the options screen, turns its switches and slider into changes of global settings, and
 * runs its longer actions as states. init makes the controls first and then picks the starting
 * state; after that OnFrame hands control to RunState, which works from m_eState. The switch and
 * slider callbacks act at once, while the info and privacy buttons set m_eState and leave the work
 * to a state handler. The settings live in globals, and the menu button, the back key and the
 * credits button go through LeaveOnce, which saves them before the scene changes. A state that
 * locks the menu must return by STATE_IDLE_ENTER, which unlocks it.
 */
#include "screens/Options.h"

#include <cstdio>
#include <vector>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "data/net/MobReachability.h"
#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobPurge.h"
#include "moblib/services/MobSocial.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Slider.h"
#include "screens/ScreenSettings.h"

// clang-format off
constexpr CSceneOptions::StateTable CSceneOptions::s_States = {{{
    {STATE_IDLE_ENTER,            "IdleEnter",            &CSceneOptions::OnStateIdleEnter,            {STATE_IDLE}},
    {STATE_IDLE,                  "Idle",                 &CSceneOptions::OnStateIdle,                 {}},
    {STATE_SHOW_INFO_POPUP_ENTER, "ShowInfoPopupEnter",   &CSceneOptions::OnStateShowInfoPopupEnter,   {STATE_SHOW_INFO_POPUP_WAIT, STATE_IDLE}},
    {STATE_SHOW_INFO_POPUP_WAIT,  "ShowInfoPopupWait",    &CSceneOptions::OnStateShowInfoPopupWait,    {}},
    {STATE_PRIVACY_POLICY_ENTER,  "PrivacyPolicyEnter",   &CSceneOptions::OnStatePrivacyPolicyEnter,   {STATE_PRIVACY_POLICY}},
    {STATE_PRIVACY_POLICY,        "PrivacyPolicy",        &CSceneOptions::OnStatePrivacyPolicy,        {STATE_IDLE_ENTER}},
    {STATE_SUPPORT_ENTER,         "SupportEnter",         &CSceneOptions::OnStateSupportEnter,         {STATE_SUPPORT}},
    {STATE_SUPPORT,               "Support",              &CSceneOptions::OnStateSupport,              {STATE_IDLE_ENTER}},
    {STATE_SUPPORT_FILE_ENTER,    "SupportFileEnter",     &CSceneOptions::OnStateSupportFileEnter,     {STATE_SUPPORT_FILE, STATE_IDLE_ENTER}},
    {STATE_SUPPORT_FILE,          "SupportFile",          &CSceneOptions::OnStateSupportFile,          {STATE_SUPPORT_FILE_RESULTS, STATE_IDLE, STATE_IDLE_ENTER}},
    {STATE_SUPPORT_FILE_RESULTS,  "SupportFileResults",   &CSceneOptions::OnStateSupportFileResults,   {}},
    {STATE_RATE_ENTER,            "RateEnter",            &CSceneOptions::OnStateRateEnter,            {STATE_RATE}},
    {STATE_RATE,                  "Rate",                 &CSceneOptions::OnStateRate,                 {STATE_IDLE_ENTER}},
    {STATE_DISPLAY_MESSAGE_WAIT,  "DisplayMessageWait",   &CSceneOptions::OnStateDisplayMessageWait,   {}},
}}};
// clang-format on

namespace {

constexpr int kMenuDepth = 101;
constexpr float kPrivacyWait = 4.0f;

CMobShadowLabelBMFont* AddLabel(eng::Node* parent, const char* font, const char* text, int x, int y, float ax,
                                float ay, int z, eng::TextAlignment alignment) {
    CMobShadowLabelBMFont* label = MobAddShadowLabel(parent, font, text, x, y, ax, ay, z);
    if (label) label->setAlignment(alignment);
    return label;
}

CMobButton* MakeButton(const char* up, const char* down, const char* disabled, CSceneOptions* target,
                       void (CSceneOptions::*pfn)(eng::Ref*), int x, int y, float ax, float ay, int tag) {
    CMobButton* button = MobMakeButton(up, down, disabled, x, y, ax, ay, target, pfn);
    if (!button) return nullptr;
    // The tag is how FlipSwitch finds the button again in the menu.
    button->setTag(tag);
    return button;
}

}  // namespace

eng::Scene* CSceneOptions::scene() {
    return MobBuildScene<CSceneOptions>();
}

bool CSceneOptions::init() {
    if (!CSceneGeneric::init()) return false;
    if (!BuildControls()) return false;
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Entered", "Entered", "Options");
    // The network is probed only when there is a request to ask about.
    const bool bRequestOpen = g_szSupportGUID[0] != '\0';
    // An open request starts the support file states only if the probe returns non-zero; otherwise
    // the screen starts like one without a request.
    m_eState = bRequestOpen && CheckReachability("") != 0 ? STATE_SUPPORT_FILE_ENTER : STATE_IDLE_ENTER;
    return true;
}

bool CSceneOptions::BuildControls() {
    if (!AddLabel(this, "hatten_white_48.fnt", "OPTIONS", 512, 8, 0.5f, 1.0f, 105,
                  eng::TextAlignment::Center))
        return false;
    struct Caption {
        const char* text;
        int x, y;
        float ax;
    };
    const Caption captions[] = {
        {"VOLUME", 160, 144, 0.0f},    {"MUTE AUDIO", 240, 248, 1.0f}, {"TAP TO SPIN", 744, 248, 1.0f},
        {"DOUBLE UP", 240, 352, 1.0f}, {"FEATURES", 744, 352, 1.0f},
    };
    for (const Caption& c : captions) {
        // The anchor decides which edge x names: VOLUME starts at 160, while MUTE AUDIO ends at
        // 240, 16 units before its switch at 256.
        const auto alignment = c.ax == 0.0f ? eng::TextAlignment::Left : eng::TextAlignment::Right;
        if (!AddLabel(this, "hatten_white_42.fnt", c.text, c.x, c.y, c.ax, 0.5f, 1, alignment)) return false;
    }

    if (!MobAddImage(this, g_szAppImageResDir, "ui_options_slider_bar.png", 444, 144, 0.0f, 0.5f, 1))
        return false;
    const MobPath bar(g_szAppImageResDir, "ui_options_fake_slider_bar.png");
    m_pSlider = eng::Slider::create(bar.c_str(), bar.c_str(),
                                    MobPath(g_szAppImageResDir, "buttons/ui_btn_slider_down.png").c_str());
    if (!m_pSlider) return false;
    m_pSlider->setMinimumValue(0.0f);
    m_pSlider->setMaximumValue(10.0f);
    // The slider runs from 0 to 10 for a stored volume of 0 to 100, so 75 is shown as 7.5. The
    // value is set before the callback is attached, so filling in the control cannot write back to
    // g_nVolumeSfx.
    m_pSlider->setValue(static_cast<float>(g_nVolumeSfx) / 10.0f);
    MobSetNodePosAnchorScaleContent(m_pSlider, 457, 144, 0.0f, 0.5f, 1.0f, 1.0f);
    m_pSlider->setTag(TAG_VOLUME_SLIDER);
    m_pSlider->setCallback(
        [this](eng::Slider* sender, float value) { volumeSfxSliderCallback(sender, value); });
    addChild(m_pSlider, 2);

    // Must exist before the AddSwitch calls, which add their buttons to it.
    m_pMenu = CMobMenu::createWithItems({});
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0.0f, 0.0f);
    addChild(m_pMenu, kMenuDepth);

    // The mute switch is also shown as on while g_bExternalAudioPlaying is set; g_bMute itself is
    // left as it is.
    if (!AddSwitch(TAG_MUTE_ON, TAG_MUTE_OFF, 256, 248, g_bMute || g_bExternalAudioPlaying,
                   &CSceneOptions::MuteButtonCallback, nullptr) ||
        !AddSwitch(TAG_TAP_TO_SPIN_ON, TAG_TAP_TO_SPIN_OFF, 760, 248, g_bTapToSpin,
                   &CSceneOptions::TapToSpinButtonCallback, nullptr) ||
        !AddSwitch(TAG_DOUBLE_UP_ON, TAG_DOUBLE_UP_OFF, 256, 352, g_bEnableDoubleUp,
                   &CSceneOptions::DoubleUpButtonCallback, nullptr) ||
        !AddSwitch(TAG_FEATURES_ON, TAG_FEATURES_OFF, 760, 352, g_bEnableFeatures,
                   &CSceneOptions::FeatureButtonCallback, "buttons/ui_btn_on_disabled.png"))
        return false;

    CMobButton* info = MakeButton("buttons/ui_btn_info_up.png", "buttons/ui_btn_info_down.png",
                                  "buttons/ui_btn_info_disabled.png", this,
                                  &CSceneOptions::InfoButtonCallback, 48, 32, 0.5f, 0.5f, TAG_INFO);
    CMobButton* credits = MakeButton("buttons/ui_btn_credits.png", nullptr, nullptr, this,
                                     &CSceneOptions::CreditsButtonCallback, 16, 679, 0.0f, 0.5f, TAG_CREDITS);
    CMobButton* privacy =
        MakeButton("buttons/ui_btn_privacy_policy_up.png", "buttons/ui_btn_privacy_policy_down.png",
                   "buttons/ui_btn_privacy_policy_disabled.png", this, &CSceneOptions::PrivacyButtonCallback,
                   256, 560, 0.5f, 1.0f, TAG_PRIVACY);
    if (!info || !credits || !privacy) return false;
    m_pMenu->addChild(info);
    m_pMenu->addChild(credits);
    m_pMenu->addChild(privacy);

    char version[128];
    // Longer text is cut at 127 characters. The label is anchored by its right edge, so it grows
    // to the left from 1008.
    std::snprintf(version, sizeof version, "Version %s Build %s", g_szVersion, g_szBuildVersion);
    return AddLabel(this, "calibri_bold_white_36.fnt", version, 1008, 680, 1.0f, 0.5f, 1,
                    eng::TextAlignment::Right) != nullptr;
}

// A switch is two buttons in the same place with the same callback, one for each state and one
// visible at a time. The callback flips the setting itself, so it need not know which of the two
// was pressed.
bool CSceneOptions::AddSwitch(int nOnTag, int nOffTag, int x, int y, bool bOn,
                              void (CSceneOptions::*pfn)(eng::Ref*), const char* pszDisabled) {
    CMobButton* on = MakeButton("buttons/ui_btn_on_up.png", "buttons/ui_btn_on_down.png", pszDisabled, this,
                                pfn, x, y, 0.0f, 0.5f, nOnTag);
    CMobButton* off = MakeButton("buttons/ui_btn_off_up.png", "buttons/ui_btn_off_down.png", pszDisabled,
                                 this, pfn, x, y, 0.0f, 0.5f, nOffTag);
    if (!on || !off) return false;
    on->setVisible(bOn);
    off->setVisible(!bOn);
    m_pMenu->addChild(on);
    m_pMenu->addChild(off);
    return true;
}

void CSceneOptions::FlipSwitch(int nOnTag, int nOffTag, bool bOn) {
    if (eng::Node* on = m_pMenu->getChildByTag(nOnTag)) on->setVisible(bOn);
    if (eng::Node* off = m_pMenu->getChildByTag(nOffTag)) off->setVisible(!bOn);
}

void CSceneOptions::onEnter() {
    CSceneGeneric::onEnter();
    scheduleUpdate();
}

void CSceneOptions::onExit() {
    // Stops the frame updates first, so no state handler runs while the screen is being taken
    // down.
    unscheduleUpdate();
    setTouchEnabled(false);
    CSceneGeneric::onExit();
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneOptions::OnFrame(float dt) {
    RunState(dt);
}

// ---- Controls -----------------------------------------------------------------------------------

void CSceneOptions::ApplyMixerVolume() {
    // Muting sends 0 to the mixers and leaves g_nVolumeSfx alone, so unmuting brings the old level
    // back: 75 becomes 0.75. Sound effects and music share this one level.
    const float volume = g_bMute ? 0.0f : static_cast<float>(g_nVolumeSfx) / 100.0f;
    CMobSoundManager* sound = CMobSoundManager::SharedSoundManager();
    sound->SetMixerVolume(CMobSoundManager::MIXER_SFX, volume);
    sound->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, volume);
}

void CSceneOptions::MuteButtonCallback(eng::Ref*) {
    g_bMute = !g_bMute;
    FlipSwitch(TAG_MUTE_ON, TAG_MUTE_OFF, g_bMute);
    // Comes before the button sound so that the new level is already set when the sound is asked
    // for.
    ApplyMixerVolume();
    PlayButtonSound();
}

void CSceneOptions::TapToSpinButtonCallback(eng::Ref*) {
    g_bTapToSpin = !g_bTapToSpin;
    FlipSwitch(TAG_TAP_TO_SPIN_ON, TAG_TAP_TO_SPIN_OFF, g_bTapToSpin);
    PlayButtonSound();
}

void CSceneOptions::DoubleUpButtonCallback(eng::Ref*) {
    g_bEnableDoubleUp = !g_bEnableDoubleUp;
    FlipSwitch(TAG_DOUBLE_UP_ON, TAG_DOUBLE_UP_OFF, g_bEnableDoubleUp);
    PlayButtonSound();
}

void CSceneOptions::FeatureButtonCallback(eng::Ref*) {
    g_bEnableFeatures = !g_bEnableFeatures;
    FlipSwitch(TAG_FEATURES_ON, TAG_FEATURES_OFF, g_bEnableFeatures);
    PlayButtonSound();
}

void CSceneOptions::volumeSfxSliderCallback(eng::Slider*, float fValue) {
    // Turns 0 to 10 back into 0 to 100 and drops the fraction: 7.46 gives 74.
    g_nVolumeSfx = static_cast<int>(fValue * 10.0f);
    // While muted the new level is just stored; MuteButtonCallback applies it on unmuting.
    if (!g_bMute) ApplyMixerVolume();
}

void CSceneOptions::InfoButtonCallback(eng::Ref*) {
    PlayButtonSound();
    m_eState = STATE_SHOW_INFO_POPUP_ENTER;
}

void CSceneOptions::PrivacyButtonCallback(eng::Ref*) {
    // A press in any other state is dropped, so it can neither break into another action nor
    // restart the wait.
    if (m_eState != STATE_IDLE) return;
    m_eState = STATE_PRIVACY_POLICY_ENTER;
}

void CSceneOptions::CreditsButtonCallback(eng::Ref*) {
    if (!LeaveOnce()) return;
    // Keeps the state handlers from running on while the transition plays.
    unscheduleUpdate();
    DoRandomTransition(SceneClassFactory(SCENE_CREDITS), 0.4f, false);
}

void CSceneOptions::EnableMenu(bool bOn) {
    MobSetMenuEnabled(m_pMenu, bOn);
    MobSetMenuEnabled(m_pExitMenu, bOn);
    if (m_pSlider) m_pSlider->setEnabled(bOn);
}

// ---- Leaving ------------------------------------------------------------------------------------

bool CSceneOptions::LeaveOnce() {
    // The first way out wins: callers must give up on false, so the player state is saved once and
    // a second press cannot start another scene change.
    if (m_bLeaving) return false;
    m_bLeaving = true;
    MobSavePlayerState();
    return true;
}

void CSceneOptions::onMenuButtonCallback(eng::Ref* pSender) {
    if (!LeaveOnce()) return;
    CSceneGeneric::onMenuButtonCallback(pSender);
}

void CSceneOptions::onBackKey() {
    // m_bLeaving is tested here, so LeaveOnce below cannot return false and its result is not
    // needed.
    if (!g_bAllowBackNav || m_bLeaving) return;
    LeaveOnce();
    CSceneGeneric::onBackKey();
}

// ---- States -------------------------------------------------------------------------------------

void CSceneOptions::OnStateIdleEnter(float) {
    // Undoes what an earlier state disabled, which is why the privacy wait ends here and not
    // straight in STATE_IDLE.
    EnableMenu(true);
    m_eState = STATE_IDLE;
}

// Nothing to do each frame: the state lasts until a button callback sets another.
void CSceneOptions::OnStateIdle(float) {}

void CSceneOptions::OnStatePrivacyPolicyEnter(float) {
    // Turns off just the main menu; the slider and the exit menu are not touched for the wait.
    MobSetMenuEnabled(m_pMenu, false);
    CMobSocial().OpenURL(MobScreenSetting(ScreenSettingKeys::kPrivacyPage).c_str());
    m_fTimer = kPrivacyWait;
    m_eState = STATE_PRIVACY_POLICY;
}

void CSceneOptions::OnStatePrivacyPolicy(float dt) {
    // Counts down by frame time, so the wait is about 4 seconds at any frame rate: some 240 frames
    // at 60 a second.
    m_fTimer -= dt;
    if (m_fTimer <= 0.0f) m_eState = STATE_IDLE_ENTER;
}

// Does nothing itself; the state holds until other code sets m_eState.
void CSceneOptions::OnStateDisplayMessageWait(float) {}
