/*
 * Runs a prize wheel as a state machine: init builds the nodes, then OnFrame runs the handler of
 * m_eState, and a handler moves on by assigning the next state. The prize is drawn when the spin
 * starts, so the turning wheel, its pointer and its sounds only act out a result already fixed;
 * m_count then pays it into the balance in steps. The wheel and the info box may fail to build
 * without failing the scene, which is why their pointers are tested for null wherever a state uses
 * them. m_wheel holds the motion and DrawWheel copies it to the sprites.
 */
#include "lobby/DailySpin.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "app/startup/Startup.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/StateClock.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Scene.h"
#include "slot/Random.h"

// clang-format off
constexpr CSceneDailySpin::StateTable CSceneDailySpin::s_States = {{{
    {STATE_IDLE_ENTER,                "IdleEnter",               &CSceneDailySpin::OnStateIdleEnter,               {STATE_IDLE}},
    {STATE_IDLE,                      "Idle",                    &CSceneDailySpin::OnStateIdle,                    {}},
    {STATE_FREE_WHEEL_SPIN_ENTER,     "FreeWheelSpinEnter",      &CSceneDailySpin::OnStateFreeWheelSpinEnter,      {STATE_FREE_WHEEL_SPIN}},
    {STATE_FREE_WHEEL_SPIN,           "FreeWheelSpin",           &CSceneDailySpin::OnStateFreeWheelSpin,           {STATE_COLLECT_ENTER}},
    {STATE_PAID_WHEEL_ENTER,          "PaidWheelEnter",          &CSceneDailySpin::OnStatePaidWheelEnter,          {}},
    {STATE_PAID_WHEEL,                "PaidWheel",               &CSceneDailySpin::OnStatePaidWheel,               {}},
    {STATE_COLLECT_ENTER,             "CollectEnter",            &CSceneDailySpin::OnStateCollectEnter,            {STATE_COLLECT}},
    {STATE_COLLECT,                   "Collect",                 &CSceneDailySpin::OnStateCollect,                 {STATE_IDLE_ENTER}},
    {STATE_BUY_PRODUCT_WAIT_ENTER,    "BuyProductWaitEnter",     &CSceneDailySpin::OnStateBuyProductWaitEnter,     {}},
    {STATE_BUY_PRODUCT_WAIT,          "BuyProductWait",          &CSceneDailySpin::OnStateBuyProductWait,          {}},
    {STATE_BUY_PRODUCT_SUCCESS_ENTER, "BuyProductSuccessEnter",  &CSceneDailySpin::OnStateBuyProductSuccessEnter,  {}},
    {STATE_BUY_PRODUCT_SUCCESS,       "BuyProductSuccess",       &CSceneDailySpin::OnStateBuyProductSuccess,       {}},
    {STATE_BUY_PRODUCT_FAILURE_ENTER, "BuyProductFailureEnter",  &CSceneDailySpin::OnStateBuyProductFailureEnter,  {}},
    {STATE_BUY_PRODUCT_FAILURE,       "BuyProductFailure",       &CSceneDailySpin::OnStateBuyProductFailure,       {}},
    {STATE_DISPLAY_COMM_ERROR_ENTER,  "DisplayCommErrorEnter",   &CSceneDailySpin::OnStateDisplayCommErrorEnter,   {}},
    {STATE_DISPLAY_COMM_ERROR,        "DisplayCommError",        &CSceneDailySpin::OnStateDisplayCommError,        {}},
    {STATE_EXIT,                      "Exit",                    &CSceneDailySpin::OnStateExit,                    {STATE_EXIT_WAIT}},
    {STATE_EXIT_WAIT,                 "ExitWait",                &CSceneDailySpin::OnStateExitWait,                {}},
}}};

// Indexed by the draw, not by the place on the wheel. Repeated values widen a prize's share: 500
// fills four of the twenty entries, 8000 just one. Entry i belongs with entry i of
// s_nWedgeLabelPositions, so the two tables must be reordered together.
const int CSceneDailySpin::s_nWedgeBaseValues[kNumWedges] = {
    300, 300, 400, 400, 500, 500, 500, 500, 600, 600, 800, 1000, 1200, 1400, 2000, 3000, 4000, 5000, 6000, 8000,
};
// Holds each of 0 to 19 once; a repeated number would put two labels on one wedge and leave
// another blank. The ten smaller prizes sit on odd positions and the ten larger on even ones, so
// they alternate round the wheel.
const int CSceneDailySpin::s_nWedgeLabelPositions[kNumWedges] = {
    5, 15, 9, 19, 1, 3, 11, 13, 7, 17, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0,
};
// clang-format on
const int CSceneDailySpin::s_nPrizeMultipliers[3] = {1, 2, 3};

namespace {

// The order matters, because PlaySound takes an index into this list: the spin plays entries 2, 3
// and 4, and the collect step plays entry 6.
constexpr const char* kSoundFiles[7] = {
    "bonus_round_intro.ogg",     "bonus_round_loop.ogg",       "bonus_round_wheel_spin.ogg",
    "bonus_round_spin_slow.ogg", "bonus_round_spin_slow2.ogg", "bonus_round_bling.ogg",
    "bonus_round_outro.ogg",
};
constexpr float kDegreesPerWedge = WheelMotion::kDegreesPerSegment;
// Distance from the wheel's centre to the middle of a label, in the wheel sprite's own
// coordinates.
constexpr float kLabelRadius = 206.0f;
constexpr float kUprightSlack = 0.01f;  // degrees: labels at the top and bottom both read downwards
constexpr float kPointerRestAngle = WheelMotion::kPointerRestDegrees;
constexpr float kCountDivisor = 23.333332f;
// Set on the background by UpdateBackgroundColor and compared channel by channel in
// IsBackgroundTinted.
constexpr eng::Color3B kNotDueTint(32, 32, 255);

// Gives an empty string for a null label as well as for one without an inner label, so the text
// getters can be called before the build and after the teardown.
std::string LabelText(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : std::string();
}

// An image of a folder, centred in its parent (a container of the wheel) and scaled like the art.
CMobSprite* AddCentred(eng::Node* parent, const char* dir, const char* file, int z) {
    CMobSprite* sprite = CMobSprite::create(MobPath(dir, file));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The wheel's container is a bare node placed at 512, 384, so 0, 0 inside it is the point the
    // wheel turns about.
    sprite->setPosition(0.0f, 0.0f);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// The result is in cents. Index 0 gives 300 x 100 x 3 = 90,000 and index 19 gives 8000 x 100 x 3 =
// 2,400,000. An index outside the table gives 0 instead of reading past it.
unsigned long long CSceneDailySpin::WedgePrize(int index) {
    if (index < 0 || index >= kNumWedges) return 0;
    return static_cast<unsigned long long>(s_nWedgeBaseValues[index]) * 100ULL *
           static_cast<unsigned long long>(s_nPrizeMultipliers[2]);
}

eng::Scene* CSceneDailySpin::scene() {
    return MobBuildScene<CSceneDailySpin>();
}

bool CSceneDailySpin::FreeSpinReady() {
    return DailySpinDue();
}

// ---- Building --------------------------------------------------------------------------------

bool CSceneDailySpin::init() {
    if (!CSceneGeneric::init()) return false;
    m_pTitle = MobAddShadowLabel(this, "hatten_white_48.fnt", kDailySpinName, 512, 8, 0.5f, 1.0f, 105);
    m_pCenterLabel = MobAddShadowLabel(this, "hatten_white_48.fnt", "", 512, 384, 0.5f, 0.5f, 105);
    m_pBackButton =
        CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_up.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_down.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_disabled.png"),
                                   this, &CSceneDailySpin::ButtonCallback);
    // These three are required, unlike the wheel and the info box: without one of them the scene
    // is not created.
    if (!m_pTitle || !m_pCenterLabel || !m_pBackButton) return false;
    // The wheel's own BACK button, enabled only while leaving is allowed, stands in for the generic
    // screen's, which is hidden so that one BACK button shows; y 690 stays on it.
    MobSetNodePosAnchorScaleContent(m_pBackButton, 512, 700, 0.5f, 0.78f, 1.0f, 1.0f);
    if (m_pExitMenu) m_pExitMenu->setVisible(false);
    m_pBackButton->setTag(kBackButtonTag);
    // Stays disabled until OnStateIdleEnter runs on the first frame, so a press cannot set
    // STATE_EXIT before the state machine has started.
    m_pBackButton->setEnabled(false);
    m_pBackMenu = CMobMenu::menuWithItems(m_pBackButton, nullptr);
    if (!m_pBackMenu) return false;
    m_pBackMenu->setPosition(0.0f, 0.0f);
    addChild(m_pBackMenu, 201);

    // Without its wheel the scene shows only its title, its back button and the generic frame.
    if (CreateBonusRound()) CreateInfoBox();
    // Does nothing if the wheel failed to build, since the credits label is created along with it.
    UpdateCreditsAvailable();
    StopMenuMusic();
    // Starting at the ENTER state makes the first frame enable the back button and decide whether
    // the spin button shows.
    m_eState = STATE_IDLE_ENTER;
    return true;
}

// Builds all or nothing: when a node cannot be made, DestroyBonusRound takes down what exists so
// far and the result is false. The members are therefore either all set or all null afterwards,
// apart from the sounds, which are not checked here and may be null one by one.
bool CSceneDailySpin::CreateBonusRound() {
    // Keeps the answer from the time of building; a later spin does not change it.
    m_bWasDue = FreeSpinReady();
    CMobSoundManager* sounds = CMobSoundManager::SharedSoundManager();
    for (int i = 0; i < kNumSounds; ++i) {
        char name[512];
        char path[256];
        std::snprintf(name, sizeof name, "%s/%s", g_szAppSoundDir, kSoundFiles[i]);
        CMobFile::GetFileWithResPath(path, name);
        m_pSounds[i] = sounds->Create(path, false);
    }
    m_pBackground =
        MobAddImage(this, g_szAppImageResDir, "level_up/bonus_background.png", 0, 66, 0.0f, 1.0f, 100);
    m_pDashTop = MobAddImage(this, g_szAppImageResDir, "ui_bonus_round_dash_top.png", 0, 0, 0.0f, 1.0f, 101);
    m_pBlankBox = MobAddImage(this, g_szAppImageResDir, "ui_blank_box.png", 512, 0, 0.5f, 1.0f, 101);
    m_pCredits = MobAddShadowLabel(this, "hatten_white_36.fnt", "0", 254, 10, 1.0f, 1.0f, 102);
    m_pWheelContainer = eng::Node::create();
    if (!m_pBackground || !m_pDashTop || !m_pBlankBox || !m_pCredits || !m_pWheelContainer) {
        DestroyBonusRound();
        return false;
    }
    m_pCredits->setAlignment(eng::TextAlignment::Right);
    UpdateBackgroundColor();
    MobSetNodePosAnchorScaleCommon(m_pWheelContainer, 512, 384, 0.0f, 0.0f, 1.0f, 1.0f);
    addChild(m_pWheelContainer, 200);
    m_pFrame = AddCentred(m_pWheelContainer, g_szAppImageCommonDir, "bonus_wheel_frame.png", 199);
    m_pWheel = AddCentred(m_pWheelContainer, g_szAppImageCommonDir, "bonus_wheel_empty.png", 200);
    m_pLogo = AddCentred(m_pWheelContainer, g_szAppImageCommonDir, "bonus_logo.png", 201);
    m_pPointer =
        MobAddImage(this, g_szAppImageResDir, "level_up/bonus_pointer.png", 512, 93, 0.5f, 1.0f, 201);
    if (!m_pFrame || !m_pWheel || !m_pLogo || !m_pPointer) {
        DestroyBonusRound();
        return false;
    }
    // The logo and the spin button share the wheel's centre. The logo stays hidden until the first
    // spin takes the button away.
    m_pLogo->setVisible(false);
    m_pPointer->setRotation(kPointerRestAngle);

    // The labels ride on the wheel: label i sits p x 18 degrees clockwise from the top, turned to
    // lie along its radius.
    const eng::Size size = m_pWheel->getContentSize();
    const float cx = size.width * 0.5f, cy = size.height * 0.5f;
    for (int i = 0; i < kNumWedges; ++i) {
        CMobShadowLabelBMFont* label =
            CMobShadowLabelBMFont::create("", MobPath(g_szAppFontDir, "impact_22_white_stroke_black.fnt"));
        if (!label) {
            DestroyBonusRound();
            return false;
        }
        const float degrees = static_cast<float>(s_nWedgeLabelPositions[i]) * kDegreesPerWedge;
        const float radians = degrees * 3.14159265f / 180.0f;
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Sine goes with x and cosine with y because the angle is measured clockwise from the top,
        // with y growing upwards. Position 0 lands 206 above the centre; position 5 is 90 degrees
        // and lands 206 to its right.
        label->setPosition(cx + kLabelRadius * std::sin(radians), cy + kLabelRadius * std::cos(radians));
        // As a child of the wheel the label is carried round by the sprite's rotation, so its
        // position is set only here; later turns change just its own angle.
        m_pWheel->addChild(label, 1);
        m_pWedgeLabels[i] = label;
    }
    // Must follow the loop, since it turns only labels already stored in m_pWedgeLabels.
    OrientWedgeLabels();
    UpdateFreeWedges();

    m_pSpinButton = CMobButton::createWithFile(MobPath(g_szAppImageCommonDir, "btn_bonus_free_spin_up.png"),
                                               MobPath(g_szAppImageCommonDir, "btn_bonus_free_spin_down.png"),
                                               this, &CSceneDailySpin::ButtonCallback);
    if (!m_pSpinButton) {
        DestroyBonusRound();
        return false;
    }
    MobSetNodePosAnchorScaleCommon(m_pSpinButton, 512, 384, 0.5f, 0.5f, 1.0f, 1.0f);
    m_pSpinButton->setShortcutKeys({eng::key::kSpace, eng::key::kEnter});
    m_pSpinButton->setTag(kSpinButtonTag);
    m_pSpinMenu = CMobMenu::menuWithItems(m_pSpinButton, nullptr);
    if (!m_pSpinMenu) {
        DestroyBonusRound();
        return false;
    }
    m_pSpinMenu->setPosition(0.0f, 0.0f);
    // Layer 202 puts the button above the wheel container at 200 and the pointer at 201.
    addChild(m_pSpinMenu, 202);
    return true;
}

// Also serves a half-finished build and may run twice, as it does when OnStateExit is followed by
// onExit: null entries are skipped and every pointer is cleared at the end.
void CSceneDailySpin::DestroyBonusRound() {
    // Comes first because it reads the playing sound through m_pSounds, which the loop below
    // destroys.
    StopSound();
    for (CMobSound*& sound : m_pSounds) {
        if (sound) CMobSoundManager::SharedSoundManager()->Destroy(sound);
        sound = nullptr;
    }
    // Only nodes attached straight to the scene are listed. The frame, wheel, logo and wedge
    // labels go with the container, so their pointers just need clearing. The pointer image is
    // listed because it hangs on the scene and not on the container.
    for (eng::Node* node :
         {static_cast<eng::Node*>(m_pBackground), static_cast<eng::Node*>(m_pDashTop),
          static_cast<eng::Node*>(m_pBlankBox), static_cast<eng::Node*>(m_pCredits), m_pWheelContainer,
          static_cast<eng::Node*>(m_pPointer), static_cast<eng::Node*>(m_pSpinMenu)})
        if (node) node->removeFromParent();
    m_pBackground = m_pDashTop = m_pBlankBox = nullptr;
    m_pCredits = nullptr;
    m_pWheelContainer = nullptr;
    m_pFrame = m_pWheel = m_pLogo = m_pPointer = nullptr;
    for (auto& label : m_pWedgeLabels) label = nullptr;
    m_pSpinButton = nullptr;
    m_pSpinMenu = nullptr;
}

// A failure leaves m_pInfoBox and its labels null and the wheel still works; init ignores the
// result.
bool CSceneDailySpin::CreateInfoBox() {
    m_pInfoBox = eng::Node::create();
    if (!m_pInfoBox) return false;
    addChild(m_pInfoBox, 5000);
    CMobSprite* window =
        MobAddImage(m_pInfoBox, g_szAppImageResDir, "ui_generic_window_slim.png", 140, 384, 0.5f, 0.5f, 0);
    // Multiplies the scale the image already has, so the window becomes 80 percent of its normal
    // width whatever that scale is. The title below is halved in the same way.
    if (window) window->setScaleX(window->getScaleX() * 0.8f);
    m_pInfoTitle = MobAddShadowLabel(m_pInfoBox, "futura_gold_bold_64.fnt", "INFO", 140, 158, 0.5f, 0.5f, 1);
    m_pInfoMessage =
        MobAddShadowLabel(m_pInfoBox, "futura_condensed_bold_white_30.fnt",
                          "Video Ads have\nbeen removed\n\nPress the Spin\nButton for your\nFREE Spin", 140,
                          304, 0.5f, 0.5f, 1);
    m_pInfoCountdown =
        MobAddShadowLabel(m_pInfoBox, "futura_condensed_bold_white_30.fnt", "", 140, 448, 0.5f, 0.5f, 1);
    m_pInfoChance = MobAddShadowLabel(m_pInfoBox, "futura_condensed_bold_white_30.fnt",
                                      "All wedges have\nan equal chance\nto win", 140, 576, 0.5f, 0.5f, 1);
    if (!window || !m_pInfoTitle || !m_pInfoMessage || !m_pInfoCountdown || !m_pInfoChance) {
        DestroyInfoBox();
        return false;
    }
    m_pInfoTitle->setScale(m_pInfoTitle->getScaleX() * 0.5f, m_pInfoTitle->getScaleY() * 0.5f);
    for (CMobShadowLabelBMFont* label : {m_pInfoMessage, m_pInfoCountdown, m_pInfoChance})
        label->setAlignment(eng::TextAlignment::Center);
    return true;
}

void CSceneDailySpin::DestroyInfoBox() {
    if (m_pInfoBox) m_pInfoBox->removeFromParent();
    m_pInfoBox = nullptr;
    m_pInfoTitle = m_pInfoMessage = m_pInfoCountdown = m_pInfoChance = nullptr;
}

void CSceneDailySpin::onEnter() {
    CSceneGeneric::onEnter();
    scheduleUpdate();
}

// The wheel and the info box are built in init alone, so entering the same scene object again
// would not bring them back.
void CSceneDailySpin::onExit() {
    unscheduleUpdate();
    DestroyInfoBox();
    DestroyBonusRound();
    CSceneGeneric::onExit();
}

// The balance is refreshed last, so credits paid by a state handler show in the same frame.
void CSceneDailySpin::OnFrame(float dt) {
    UpdateNextSpinTime(dt);
    RunState(dt);
    UpdateCreditsAvailable();
}

// ---- Shown values ----------------------------------------------------------------------------

void CSceneDailySpin::UpdateSpinButton(bool bDue) {
    if (!m_pSpinButton) return;
    const bool turning = m_eState == STATE_FREE_WHEEL_SPIN_ENTER || m_eState == STATE_FREE_WHEEL_SPIN;
    const bool on = !turning && bDue;
    m_pSpinButton->setBouncing(on);
    m_pSpinButton->setEnabled(on);
    m_pSpinButton->setVisible(on);
    m_bSpinButtonOn = on;
}

void CSceneDailySpin::UpdateNextSpinTime(float dt) {
    m_fSecondTimer += dt;
    if (m_fSecondTimer < 1.0f) return;
    // Drops the whole seconds and keeps the fraction, so the updates do not drift. After a long
    // frame a timer of 3.4 becomes 0.4 and the text is written once, not three times.
    m_fSecondTimer -= std::floor(m_fSecondTimer);
    const bool turning = m_eState == STATE_FREE_WHEEL_SPIN_ENTER || m_eState == STATE_FREE_WHEEL_SPIN;
    if (turning || !m_pInfoCountdown || FreeSpinReady()) return;
    // Without a confirmed time the seconds left would mean nothing, so a waiting text is shown in
    // place of a countdown.
    if (!StateClockConfirmed()) {
        m_pInfoCountdown->setString(kWaitingForTimeText);
        return;
    }
    const unsigned long long left = DailySpinSecondsLeft();
    char text[64];
    // Hours are not wrapped, minutes and seconds are: 14,399 seconds left gives 3:59:59, and 3,605
    // gives 1:00:05.
    std::snprintf(text, sizeof text, "Next SPIN in\n%d:%02d:%02d", static_cast<int>(left / 3600),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    m_pInfoCountdown->setString(text);
}

void CSceneDailySpin::UpdateCreditsAvailable() {
    // Rebuilds the text only when the balance has changed, as this runs on every frame.
    // m_nCreditsShown starts at the largest unsigned value so that the first call writes even a
    // balance of 0.
    if (!m_pCredits || m_nCreditsShown == MoneyBalance()) return;
    m_nCreditsShown = MoneyBalance();
    char text[kCreditsStringSize];
    m_pCredits->setString(FormatCreditsString(MoneyBalance(), text, false, true));
}

void CSceneDailySpin::UpdateFreeWedges() {
    for (int i = 0; i < kNumWedges; ++i) {
        if (!m_pWedgeLabels[i]) continue;
        char text[kCreditsStringSize];
        FormatCreditsString(WedgePrize(i), text, false, true);
        // Cuts the text at the decimal point to fit the wedge: 900.00 would become 900. A text
        // without a point is left whole.
        if (char* dot = std::strchr(text, '.')) *dot = '\0';
        m_pWedgeLabels[i]->setString(text);
    }
}

void CSceneDailySpin::UpdateBackgroundColor() {
    if (m_pBackground && !FreeSpinReady()) m_pBackground->setColor(kNotDueTint);
}

// ---- Controls --------------------------------------------------------------------------------

bool CSceneDailySpin::IsBusy() const {
    return m_eState == STATE_FREE_WHEEL_SPIN_ENTER || m_eState == STATE_FREE_WHEEL_SPIN ||
           m_eState == STATE_COLLECT_ENTER || m_eState == STATE_COLLECT;
}

// The exit item is found by its tag, 1, in the generic menu. That menu is hidden by init, but its
// item is still switched so that it agrees with the wheel's own back button.
void CSceneDailySpin::SetExitEnabled(bool bEnabled) {
    if (m_pExitMenu)
        if (auto* exit = dynamic_cast<eng::MenuItem*>(m_pExitMenu->getChildByTag(1)))
            exit->setEnabled(bEnabled);
}

void CSceneDailySpin::onMenuButtonCallback(eng::Ref* pSender) {
    // The exit states are refused as well: the fade to the menu is already on its way, and a
    // second scene change must not be started on top of it.
    if (IsBusy() || m_eState == STATE_EXIT || m_eState == STATE_EXIT_WAIT) return;
    CSceneGeneric::onMenuButtonCallback(pSender);
}

void CSceneDailySpin::onBackKey() {
    if (IsBusy() || m_eState == STATE_EXIT || m_eState == STATE_EXIT_WAIT) return;
    CSceneGeneric::onBackKey();
}

// Only sets the next state; the work is done by the handler on a later frame, outside the button's
// own callback.
void CSceneDailySpin::ButtonCallback(eng::Ref* pSender) {
    auto* item = dynamic_cast<eng::Node*>(pSender);
    if (!item) return;
    if (item->getTag() == kSpinButtonTag) {
        // A second press before the next frame finds STATE_FREE_WHEEL_SPIN_ENTER and is dropped,
        // so one spin cannot draw twice. Whether a spin is due is decided in UpdateSpinButton,
        // which enables the button.
        if (m_eState != STATE_IDLE) return;
        PlayButtonSound();
        m_eState = STATE_FREE_WHEEL_SPIN_ENTER;
    } else if (item->getTag() == kBackButtonTag) {
        PlayButtonSound();
        m_eState = STATE_EXIT;
    }
}

// ---- The states ------------------------------------------------------------------------------

void CSceneDailySpin::ResetWheel() {
    m_wheel.Reset();
}

void CSceneDailySpin::OnStateIdleEnter(float) {
    if (m_pBackButton) m_pBackButton->setEnabled(true);
    // Resets the motion but does not draw it, so after a spin the wheel on screen stays on the
    // wedge just won until the next spin begins.
    ResetWheel();
    UpdateSpinButton(FreeSpinReady());
    m_eState = STATE_IDLE;
}

// Nothing to do per frame: ButtonCallback leaves this state.
void CSceneDailySpin::OnStateIdle(float) {}

void CSceneDailySpin::OnStateFreeWheelSpinEnter(float) {
    ResetWheel();
    // The draw picks a table index, and everything after it follows from that index. Index 14, for
    // example, has base value 2000, so the prize is 600,000 cents, and its label is at position
    // 10.
    const int index = static_cast<int>(MobRandom(kNumWedges));
    m_count.StartInTicks(WedgePrize(index), kCountDivisor);
    // Counts the opposite way to the label positions, because a wedge further clockwise needs less
    // clockwise turning to reach the top. Position 10 gives target 11; the whole range is 21 for
    // position 0 down to 2 for position 19.
    m_wheel.Reset(21 - s_nWedgeLabelPositions[index]);
    // The prize is the player's from the draw on: a save while the wheel turns (the program closed)
    // keeps it with the spent spin.
    MoneyHoldAward(MONEY_DAILY_WHEEL, WedgePrize(index));
    if (m_pLogo) m_pLogo->setVisible(true);
    UpdateSpinButton(false);
    // The sprite may still stand where the last spin ended. It is put back to 0 before
    // OrientWedgeLabels, which reads the sprite's angle.
    if (m_pWheel) m_pWheel->setRotation(0.0f);
    OrientWedgeLabels();
    if (m_pBackButton) m_pBackButton->setEnabled(false);
    SetExitEnabled(false);
    // Marks the free spin as spent at the start of the turn, so the wait runs from here and not
    // from the end of the count.
    g_dwLastDailySpinTime = GetTimeInSeconds();
    if (m_pInfoMessage) m_pInfoMessage->setString("\n\nGood Luck!");
    m_eState = STATE_FREE_WHEEL_SPIN;
}

void CSceneDailySpin::PlaySound(int index) {
    // An index outside the list is ignored and leaves the current sound as it is. Playing does not
    // stop an earlier sound, so callers that replace one call StopSound first.
    if (index < 0 || index >= kNumSounds) return;
    if (m_pSounds[index]) m_pSounds[index]->Play(false);
    m_nSoundPlaying = index;
}

void CSceneDailySpin::StopSound() {
    if (m_nSoundPlaying >= 0 && m_nSoundPlaying < kNumSounds && m_pSounds[m_nSoundPlaying])
        m_pSounds[m_nSoundPlaying]->Stop();
    // With -1 a repeated call does nothing.
    m_nSoundPlaying = -1;
}

void CSceneDailySpin::OrientWedgeLabels() {
    // A label reads along its radius; on the half of the wheel where that would put it upside down
    // it is turned round to read the other way along the same radius.
    const float wheel = m_pWheel ? m_pWheel->getRotation() : 0.0f;
    // The labels turn with the wheel, so the choice depends on the sum of both angles. With the
    // wheel at 0, position 5 shows at 90 degrees and is flipped: 90 + 90 + 180 = 360, level.
    // Position 15 shows at 270 and is not: 270 + 90 = 360, level too.
    for (int i = 0; i < kNumWedges; ++i) {
        if (!m_pWedgeLabels[i]) continue;
        const float degrees = static_cast<float>(s_nWedgeLabelPositions[i]) * kDegreesPerWedge;
        // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -90
        // becomes 270. The result lies from 0 up to 360.
        const float shown = std::fmod(std::fmod(wheel + degrees, 360.0f) + 360.0f, 360.0f);
        // The slack moves both borders a little clockwise, so 0 counts as upright and 180 as
        // upside down. Position 0 gets 90 and position 10 gets 180 + 90 + 180 = 450, the same
        // direction, and rounding errors at the borders do not make them flicker.
        const bool upsideDown = shown > kUprightSlack && shown < 180.0f + kUprightSlack;
        m_pWedgeLabels[i]->setRotation(degrees + 90.0f + (upsideDown ? 180.0f : 0.0f));
    }
}

void CSceneDailySpin::DrawWheel() {
    // Set before the labels are turned, since OrientWedgeLabels takes the wheel's angle from the
    // sprite.
    if (m_pWheel) m_pWheel->setRotation(m_wheel.Rotation());
    OrientWedgeLabels();
    if (m_pPointer) m_pPointer->setRotation(m_wheel.PointerRotation());
}

void CSceneDailySpin::OnStateFreeWheelSpin(float dt) {
    const unsigned events = m_wheel.Advance(dt);
    // Advance returns a set of flags, and one long frame may raise several. They are handled from
    // fast to slow, each stopping the sound before it, so the slowest one reached keeps playing.
    for (const auto& [event, sound] :
         {std::pair{WheelMotion::kSpinSound, 2}, std::pair{WheelMotion::kSlowSound, 3},
          std::pair{WheelMotion::kSlowerSound, 4}}) {
        if (!(events & event)) continue;
        StopSound();
        PlaySound(sound);
    }
    // Tested after the loop, so a sound started in the same frame as the stop is silenced too.
    if (events & WheelMotion::kStopped) StopSound();
    // Drawn before the state changes, because the later states do not draw the wheel and it has to
    // be left at its final angle.
    DrawWheel();
    if (events & WheelMotion::kStopped) m_eState = STATE_COLLECT_ENTER;
}

void CSceneDailySpin::OnStateCollectEnter(float) {
    char prize[kCreditsStringSize];
    char text[kCreditsStringSize + 16];
    // The extra 16 bytes of the buffer hold the 8 characters of the heading and line break.
    // Nothing has been counted yet, so the amount left is the whole prize.
    std::snprintf(text, sizeof text, "You won\n%s", FormatCreditsString(m_count.Left(), prize, false, true));
    if (m_pInfoMessage) m_pInfoMessage->setString(text);
    m_fCountTimer = 0.0f;
    MoneyHoldAward(MONEY_DAILY_WHEEL, m_count.Left());
    PlaySound(6);
    m_eState = STATE_COLLECT;
}

void CSceneDailySpin::OnStateCollect(float dt) {
    m_fCountTimer += dt;
    // Pays at most one step per frame and carries the surplus over. With frames of 0.1 seconds the
    // second reaches 0.2, pays a step and leaves 0.05.
    if (m_fCountTimer < kCountStepSeconds) return;
    m_fCountTimer -= kCountStepSeconds;
    // A balance that cannot take a step ends the count; the rest of the prize is not counted.
    m_count.Count([](unsigned long long amount) { return MoneyCreditHeldAward(MONEY_DAILY_WHEEL, amount); });
    UpdateCreditsAvailable();
    if (!m_count.Done()) return;
    // Released before the save, since a save made while an award is held would keep that award
    // beside the credits already paid.
    MoneyReleaseHeldAward(MONEY_DAILY_WHEEL);
    // The prize and the spent spin are saved at once: a program killed now keeps both.
    MobSavePlayerState();
    if (m_pSpinButton) {
        m_pSpinButton->setBouncing(false);
        m_pSpinButton->setEnabled(false);
        m_pSpinButton->setVisible(false);
    }
    if (m_pBackButton) m_pBackButton->setEnabled(true);
    SetExitEnabled(true);
    // Going back through the ENTER state tests again whether a spin is due and sets the spin
    // button to match.
    m_eState = STATE_IDLE_ENTER;
}

void CSceneDailySpin::OnStatePaidWheelEnter(float) {}
void CSceneDailySpin::OnStatePaidWheel(float) {}
void CSceneDailySpin::OnStateBuyProductWaitEnter(float) {}
void CSceneDailySpin::OnStateBuyProductWait(float) {}
void CSceneDailySpin::OnStateBuyProductSuccessEnter(float) {}
void CSceneDailySpin::OnStateBuyProductSuccess(float) {}
void CSceneDailySpin::OnStateBuyProductFailureEnter(float) {}
void CSceneDailySpin::OnStateBuyProductFailure(float) {}
void CSceneDailySpin::OnStateDisplayCommErrorEnter(float) {}
void CSceneDailySpin::OnStateDisplayCommError(float) {}

void CSceneDailySpin::OnStateExit(float) {
    DestroyInfoBox();
    DestroyBonusRound();
    // Stops the frame updates, so this handler does not run a second time and the fade is started
    // once. The title and back button stay in place while the scene fades out.
    unscheduleUpdate();
    m_eState = STATE_EXIT_WAIT;
    MobFadeToScene(SceneClassFactory(SCENE_MENU), 1.0f);
}

void CSceneDailySpin::OnStateExitWait(float) {}

// ---- The message box -------------------------------------------------------------------------

bool CSceneDailySpin::CreateMessageBox(const char* pszTitle, const char* pszText) {
    // Keeps to one box at a time: an earlier one is removed before its pointer is overwritten.
    DestroyMessageBox();
    static constexpr MobMessageBoxLayout kLayout{1.0f, 290, 340, 430, 0.5f};
    const MobMessageBox box = MobAddMessageBox(
        this, kLayout, pszTitle, pszText, MobBindCallback(this, &CSceneDailySpin::MsgBoxOkayButtonCallback));
    m_pMessageBox = box.pBox;
    m_pMessageBoxText = box.pText;
    return m_pMessageBox != nullptr;
}

void CSceneDailySpin::DestroyMessageBox() {
    if (m_pMessageBox) m_pMessageBox->removeFromParent();
    m_pMessageBox = nullptr;
    m_pMessageBoxText = nullptr;
}

void CSceneDailySpin::MsgBoxOkayButtonCallback(eng::Ref*) {
    PlayButtonSound();
    DestroyMessageBox();
    // Goes to STATE_IDLE and not through the ENTER state, so the wheel is not reset and the
    // buttons keep the state they had.
    m_eState = STATE_IDLE;
}

// ---- What the scene shows --------------------------------------------------------------------

bool CSceneDailySpin::IsSpinButtonShown() const {
    // Needs both flags, so a button that is visible but disabled does not count as shown.
    return m_pSpinButton && m_pSpinButton->isVisible() && m_pSpinButton->isEnabled();
}

bool CSceneDailySpin::IsBackButtonEnabled() const {
    return m_pBackButton && m_pBackButton->isEnabled();
}

bool CSceneDailySpin::IsExitButtonEnabled() const {
    if (!m_pExitMenu) return false;
    auto* exit = dynamic_cast<eng::MenuItem*>(m_pExitMenu->getChildByTag(1));
    return exit && exit->isEnabled();
}

std::string CSceneDailySpin::GetMessageText() const {
    return LabelText(m_pInfoMessage);
}

std::string CSceneDailySpin::GetCountdownText() const {
    return LabelText(m_pInfoCountdown);
}

std::string CSceneDailySpin::GetCreditsText() const {
    return LabelText(m_pCredits);
}

std::string CSceneDailySpin::GetWedgeText(int index) const {
    return index >= 0 && index < kNumWedges ? LabelText(m_pWedgeLabels[index]) : std::string();
}

eng::Node* CSceneDailySpin::GetWedgeLabel(int index) const {
    // The node still belongs to the wheel, and the pointer is good only until DestroyBonusRound
    // removes the wheel.
    return index >= 0 && index < kNumWedges ? m_pWedgeLabels[index] : nullptr;
}

float CSceneDailySpin::GetWheelRotation() const {
    return m_pWheel ? m_pWheel->getRotation() : 0.0f;
}

float CSceneDailySpin::GetPointerRotation() const {
    return m_pPointer ? m_pPointer->getRotation() : 0.0f;
}

bool CSceneDailySpin::IsBackgroundTinted() const {
    if (!m_pBackground) return false;
    const eng::Color3B c = m_pBackground->getColor();
    return c.r == kNotDueTint.r && c.g == kNotDueTint.g && c.b == kNotDueTint.b;
}
