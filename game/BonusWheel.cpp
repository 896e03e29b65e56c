// The level-up bonus wheel (states 45 to 53): the round's screen, the turning wheel with its ticks,
// speeds, pointer and sounds, the outro with the level multiplier, and the prize counted straight
// into the balance. The machine session draws the prize and holds it until it is counted in.

#include <cstdio>
#include <string>

#include "app/flow/SceneHelpers.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "machine/LevelWheel.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Menu.h"

// Plays one bonus round as a chain of scene states, in which a handler does its step and writes
// the next state into m_eState. The prize is settled before the wheel is shown: the session's
// target goes into m_wheel, and the spin only plays the motion out to it. The money moves later,
// in the outro, where m_wheelCount hands the session's prize to the balance in steps. The
// session's prize has to stay open until that count is done, because the outro's texts and the
// count read their amounts from it. The screen may be only partly built at any point, so teardown
// and drawing accept null pointers.
CMobSound* CSceneGame::s_pBonusRoundSounds[kNumBonusRoundSounds] = {};

namespace {

// The round's sounds; 0 and 1 are made with the round but never played.
enum eBonusRoundSound : int {
    // The values index both s_pBonusRoundSounds and kBonusRoundSoundFiles, so a sound added or
    // moved here must move in the file list too. The spin, slow and slower sounds go through
    // SwitchBonusSound, while bling and outro are played directly.
    BONUS_SOUND_INTRO = 0,
    BONUS_SOUND_LOOP = 1,
    BONUS_SOUND_SPIN = 2,
    BONUS_SOUND_SLOW = 3,
    BONUS_SOUND_SLOWER = 4,
    BONUS_SOUND_BLING = 5,
    BONUS_SOUND_OUTRO = 6,
};
constexpr const char* kBonusRoundSoundFiles[CSceneGame::kNumBonusRoundSounds] = {
    "bonus_round_intro.ogg",     "bonus_round_loop.ogg",       "bonus_round_wheel_spin.ogg",
    "bonus_round_spin_slow.ogg", "bonus_round_spin_slow2.ogg", "bonus_round_bling.ogg",
    "bonus_round_outro.ogg",
};

// The session's nTarget is passed unchanged to the wheel's motion, so both must divide the wheel
// into the same number of segments. A mismatch stops the build.
static_assert(kBonusWheelSegments == WheelMotion::kSegments);
constexpr float kCollectSeconds = 1.0f;
// At one tick every 0.15 seconds, the 23.33 ticks below make the count last about 3.5 seconds,
// whatever the size of the prize.
constexpr float kCountSeconds = 0.15f;
// The prize is counted in about this many ticks.
constexpr float kCountTicks = 23.333332f;

// The outro (4500) and its labels (5000) cover the wheel and the spin button (4100), but the bars
// (8001) stay above them. The balance in the top bar can thus be seen rising during the count.
constexpr int kLayerBackground = 4000;
constexpr int kLayerBars = 8001;
constexpr int kLayerBarLabels = 8002;
constexpr int kLayerWheel = 4100;
constexpr int kLayerPointer = 4101;
constexpr int kLayerSpinButton = 4100;
constexpr int kLayerOutro = 4500;
constexpr int kLayerOutroLabels = 5000;

// Returning a std::string copies the text out of the local buffer, so the result can be kept after
// the call.
std::string Credits(unsigned long long value, bool bDollar, bool bCommas) {
    char text[kCreditsStringSize];
    return FormatCreditsString(value, text, bDollar, bCommas);
}

// Returns null with nothing added when the image cannot be made. The middle anchor at the parent's
// origin makes the sprite turn about its own centre.
CMobSprite* AddCentred(eng::Node* pParent, const char* pszDir, const char* pszFile, int z) {
    CMobSprite* pSprite = CMobSprite::create(MobPath(pszDir, pszFile));
    if (!pSprite) return nullptr;
    pSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    pSprite->setPosition(eng::Vec2(0.0f, 0.0f));
    pParent->addChild(pSprite, z);
    return pSprite;
}

// Takes the pointer by reference so that the member itself is cleared. Null is accepted, which
// lets the teardown run on a half-built screen and run twice.
template <class T>
void RemoveNode(T*& pNode) {
    if (pNode) pNode->removeFromParent(true);
    pNode = nullptr;
}

}  // namespace

// ---- 45: the round opens -----------------------------------------------------------------------------

void CSceneGame::OnStateBonusRoundEnter(float) {
    m_fBonusTime = 0.0f;
    // The level-up drew the prize already (the wheel is put at rest, stopping at it); a round
    // entered another way draws it here.
    const sMachineWheelPrize& prize =
        Session().WheelPrize().bDrawn ? Session().WheelPrize() : Session().DrawWheelPrize(GetLevel());
    // The stopping place is fixed here, before the spin button exists. Pressing the button starts
    // the motion but has no say in the prize.
    m_wheel.Reset(prize.nTarget);

    if (!CreateBonusRound()) {
        // Without its screen the round is skipped and its prize is not paid; the level-up still ends
        // as the round would (its new limits applied, saved), without counting the spin's experience
        // a second time.
        DestroyBonusRound();
        // Closes the prize without crediting it. The exit state then calls DestroyBonusRound
        // again, which does nothing more because the pointers are already null.
        Session().CloseWheelPrize();
        m_eState = STATE_BONUS_ROUND_EXIT;
        return;
    }
    m_eState = STATE_BONUS_ROUND;
}

// ---- The round's screen ----------------------------------------------------------------------------

bool CSceneGame::CreateBonusRound() {
    // Builds the screen in groups and returns false at the first group with a missing part. What
    // was made stays in the members, and the caller must clear it with DestroyBonusRound. A
    // missing sound is no failure, as each place that plays one tests for null.
    CMobSoundManager* pSounds = CMobSoundManager::SharedSoundManager();
    for (int i = 0; i < kNumBonusRoundSounds; ++i)
        if (!s_pBonusRoundSounds[i])
            s_pBonusRoundSounds[i] =
                pSounds->Create(MobPath(g_szAppSoundDir, kBonusRoundSoundFiles[i]), false);
    // -1 means that no switched sound is running, so the first SwitchBonusSound has nothing to
    // stop.
    m_nBonusSound = -1;

    m_pBonusBackground = MobAddImage(this, g_szAppImageResDir, "level_up/bonus_background.png", 0, 66, 0.0f,
                                     1.0f, kLayerBackground);
    m_pBonusTopBar =
        MobAddImage(this, g_szAppImageResDir, "ui_bonus_round_dash_top.png", 0, 0, 0.0f, 1.0f, kLayerBars);
    m_pBonusTitleBox =
        MobAddImage(this, g_szAppImageResDir, "ui_blank_box.png", 512, 1, 0.5f, 1.0f, kLayerBars);
    m_pBonusTitle =
        MobAddShadowLabel(this, "hatten_white_48.fnt", "BONUS ROUND", 512, 8, 0.5f, 1.0f, kLayerBarLabels);
    m_pBonusCreditsLabel =
        MobAddShadowLabel(this, "hatten_white_36.fnt", "", 254, 10, 1.0f, 1.0f, kLayerBarLabels);
    m_pBonusBottomBar =
        MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_bottom.png", 0, 694, 0.0f, 1.0f, kLayerBars);
    if (!m_pBonusBackground || !m_pBonusTopBar || !m_pBonusTitleBox || !m_pBonusTitle ||
        !m_pBonusCreditsLabel || !m_pBonusBottomBar)
        return false;
    m_pBonusTitle->setColor(eng::Color3B(255, 255, 255));
    m_pBonusCreditsLabel->setColor(eng::Color3B(255, 255, 255));
    m_pBonusCreditsLabel->setAlignment(eng::TextAlignment::Right);

    // The wheel between its frame and the logo, turning about the group's origin.
    m_pWheelGroup = eng::Node::create();
    MobSetNodePosAnchorScaleCommon(m_pWheelGroup, 512, 384, 0.5f, 0.5f, 1.0f, 1.0f);
    addChild(m_pWheelGroup, kLayerWheel);
    // These orders only rank the frame, wheel and logo among themselves inside the group. In the
    // scene the whole group counts as kLayerWheel, so the pointer one layer higher is drawn over
    // the logo as well.
    CMobSprite* pFrame = AddCentred(m_pWheelGroup, g_szAppImageCommonDir, "bonus_wheel_frame.png", 4099);
    m_pWheel = AddCentred(m_pWheelGroup, g_szAppImageCommonDir, "bonus_wheel_x3.png", 4100);
    CMobSprite* pLogo = AddCentred(m_pWheelGroup, g_szAppImageCommonDir, "bonus_logo.png", 4101);
    m_pWheelPointer = MobAddImage(this, g_szAppImageResDir, "level_up/bonus_pointer.png", 512, 93, 0.5f, 1.0f,
                                  kLayerPointer);
    if (!pFrame || !m_pWheel || !pLogo || !m_pWheelPointer) return false;

    m_pBonusSpinButton =
        CMobButton::createWithFile(MobPath(g_szAppImageResDir, "level_up/bonus_btn_spin_up.png"),
                                   MobPath(g_szAppImageResDir, "level_up/bonus_btn_spin_down.png"),
                                   MobPath(g_szAppImageResDir, "level_up/bonus_btn_spin_disabled.png"), this,
                                   &CSceneGame::BonusSpinButtonCallback);
    if (!m_pBonusSpinButton) return false;
    MobSetNodePosAnchorScaleContent(m_pBonusSpinButton, 823, 568, 0.0f, 1.0f, 1.0f, 1.0f);
    m_pBonusSpinButton->setShortcutKeys({eng::key::kSpace, eng::key::kEnter});
    // The button is a child of this menu and goes away with it, which is why teardown removes only
    // the menu.
    m_pBonusSpinMenu = eng::Menu::create({m_pBonusSpinButton});
    if (!m_pBonusSpinMenu) return false;
    m_pBonusSpinMenu->setPosition(eng::Vec2(0.0f, 0.0f));
    addChild(m_pBonusSpinMenu, kLayerSpinButton);

    // Sets the remembered amount to the type's largest value, so that an ordinary balance differs
    // from it and the update below fills the empty label.
    m_nShownBonusCredits = ~0ULL;
    UpdateBonusRoundCreditsAvailable();
    return true;
}

void CSceneGame::DestroyBonusRound() {
    // Works on a complete, partial or already removed screen, since RemoveNode skips null and
    // clears what it removes.
    RemoveNode(m_pBonusBackground);
    RemoveNode(m_pBonusTopBar);
    RemoveNode(m_pBonusTitleBox);
    RemoveNode(m_pBonusTitle);
    RemoveNode(m_pBonusCreditsLabel);
    RemoveNode(m_pBonusBottomBar);
    RemoveNode(m_pWheelGroup);
    // The wheel was a child of the group and left with it. Only the pointer needs clearing, or
    // ShowWheelRotation would use a removed sprite.
    m_pWheel = nullptr;
    RemoveNode(m_pWheelPointer);
    RemoveNode(m_pBonusSpinMenu);
    m_pBonusSpinButton = nullptr;
    DestroyBonusRoundSounds();
}

void CSceneGame::DestroyBonusRoundSounds() {
    // Stops the running sound and resets m_nBonusSound first, so the index cannot refer to a sound
    // destroyed below.
    SwitchBonusSound(-1);
    // The reference clears the slot in the static array. CreateBonusRound makes a sound only where
    // the slot is null, so a stale pointer would be reused in the next round.
    for (CMobSound*& pSound : s_pBonusRoundSounds) {
        if (!pSound) continue;
        // Bling and outro are played outside SwitchBonusSound, so the call above does not stop
        // them; this one does.
        pSound->Stop();
        CMobSoundManager::SharedSoundManager()->Destroy(pSound);
        pSound = nullptr;
    }
}

void CSceneGame::UpdateBonusRoundCreditsAvailable() {
    // Rewrites the label only when the balance has changed since it was last shown.
    if (!m_pBonusCreditsLabel || MoneyBalance() == m_nShownBonusCredits) return;
    m_nShownBonusCredits = MoneyBalance();
    m_pBonusCreditsLabel->setString(Credits(MoneyBalance(), false, true).c_str());
}

void CSceneGame::SwitchBonusSound(int nSound) {
    // Keeps at most one switched sound running: the old one is stopped before the new one starts.
    // An index outside the array counts as -1, which means silence.
    if (m_nBonusSound >= 0 && m_nBonusSound < kNumBonusRoundSounds && s_pBonusRoundSounds[m_nBonusSound])
        s_pBonusRoundSounds[m_nBonusSound]->Stop();
    m_nBonusSound = nSound >= 0 && nSound < kNumBonusRoundSounds ? nSound : -1;
    if (m_nBonusSound >= 0 && s_pBonusRoundSounds[m_nBonusSound])
        s_pBonusRoundSounds[m_nBonusSound]->Play(true);
}

void CSceneGame::ShowWheelRotation() {
    if (m_pWheel) m_pWheel->setRotation(m_wheel.Rotation());
    // The pointer leans back as each peg passes under it.
    if (m_pWheelPointer) m_pWheelPointer->setRotation(m_wheel.PointerRotation());
}

// ---- 46 to 48: the spin ------------------------------------------------------------------------------

void CSceneGame::OnStateBonusRound(float) {}

void CSceneGame::BonusSpinButtonCallback(eng::Ref*) {
    // A press counts only while the round waits for it, so a second press cannot start the spin
    // again.
    if (m_eState != STATE_BONUS_ROUND) return;
    if (m_pBonusSpinButton) m_pBonusSpinButton->setEnabled(false);
    m_eState = STATE_BONUS_ROUND_ANIM_WAIT_ENTER;
}

void CSceneGame::OnStateBonusRoundAnimWaitEnter(float) {
    // The time spent waiting for the button must not count towards the spin, so the motion's timer
    // starts afresh here.
    m_wheel.ClearTimer();
    if (m_pWheel) m_pWheel->setRotation(0.0f);
    m_eState = STATE_BONUS_ROUND_ANIM_WAIT;
}

void CSceneGame::OnStateBonusRoundAnimWait(float dt) {
    // Advance returns a set of bits, and one long frame may carry several. They are handled in
    // order, so slow and slower arriving together leave the slower sound playing, and a stop
    // silences whatever was started.
    const unsigned events = m_wheel.Advance(dt);
    if (events & WheelMotion::kSpinSound) SwitchBonusSound(BONUS_SOUND_SPIN);
    if (events & WheelMotion::kSlowSound) SwitchBonusSound(BONUS_SOUND_SLOW);
    if (events & WheelMotion::kSlowerSound) SwitchBonusSound(BONUS_SOUND_SLOWER);
    if (events & WheelMotion::kStopped) {
        SwitchBonusSound(-1);
        m_eState = STATE_BONUS_ROUND_COLLECT_ENTER;
    }
    // Runs on the stopping frame too, so the wheel and pointer are drawn at their final angles.
    ShowWheelRotation();
}

// ---- 49, 50: the prize is shown ----------------------------------------------------------------------

void CSceneGame::OnStateBonusRoundCollectEnter(float) {
    m_fBonusTime = 0.0f;
    if (s_pBonusRoundSounds[BONUS_SOUND_BLING]) s_pBonusRoundSounds[BONUS_SOUND_BLING]->Play(false);
    m_eState = STATE_BONUS_ROUND_COLLECT;
}

void CSceneGame::OnStateBonusRoundCollect(float dt) {
    m_fBonusTime += dt;
    if (m_fBonusTime >= kCollectSeconds) m_eState = STATE_BONUS_ROUND_OUTRO_ENTER;
}

// ---- 51, 52: the outro and the count into the balance ------------------------------------------------

bool CSceneGame::CreateBonusRoundOutro() {
    const sMachineWheelPrize& wheel = Session().WheelPrize();
    char multiplier[32];
    // The multiplier is level / 10 + 1, so level 25 gives 2.5 + 1 = 3.5. It is worked out here for
    // the text only; the amount paid is the session's nCredits.
    std::snprintf(multiplier, sizeof multiplier, "%.1f ",
                  static_cast<double>(static_cast<float>(wheel.nLevel) / 10.0f + 1.0f));
    const std::string prize = Credits(wheel.nPrize, false, false);
    const std::string newPrize = "$" + Credits(wheel.nCredits, false, true);

    char sum[160], balance[160];
    std::snprintf(sum, sizeof sum, "$%s x %s level multiplier = %s", prize.c_str(), multiplier,
                  newPrize.c_str());
    // An unsigned sum that wraps comes out smaller than the balance, and the text then shows the
    // largest value instead. For example, a balance 5 below the maximum plus 10 wraps to 4.
    const unsigned long long after =
        MoneyBalance() + wheel.nCredits < MoneyBalance() ? ~0ULL : MoneyBalance() + wheel.nCredits;
    std::snprintf(balance, sizeof balance, "%s + BONUS OF %s = %s",
                  Credits(MoneyBalance(), true, true).c_str(), newPrize.c_str(),
                  Credits(after, true, true).c_str());

    m_pBonusOutro =
        MobAddImage(this, g_szAppImageResDir, "level_up/bonus_outro.png", 512, 152, 0.5f, 1.0f, kLayerOutro);
    m_pBonusOutroPrize = MobAddShadowLabel(this, "futura_gold_bold_160.fnt", newPrize.c_str(), 512, 370, 0.5f,
                                           0.5f, kLayerOutroLabels);
    m_pBonusOutroMultiplier =
        MobAddShadowLabel(this, "calibri_bold_white_36.fnt", sum, 512, 276, 0.5f, 0.5f, kLayerOutroLabels);
    m_pBonusOutroBalance = MobAddShadowLabel(this, "calibri_bold_white_36.fnt", balance, 512, 476, 0.5f, 0.5f,
                                             kLayerOutroLabels);
    if (m_pBonusOutroPrize)
        MobSetNodePosAnchorScaleCommon(m_pBonusOutroPrize, 512, 370, 0.5f, 0.5f, 0.7f, 0.7f);
    // All parts start hidden, and OnStateBonusRoundOutroEnter shows those that exist.
    for (eng::Node* pNode :
         {static_cast<eng::Node*>(m_pBonusOutro), static_cast<eng::Node*>(m_pBonusOutroPrize),
          static_cast<eng::Node*>(m_pBonusOutroMultiplier), static_cast<eng::Node*>(m_pBonusOutroBalance)})
        if (pNode) pNode->setVisible(false);
    return m_pBonusOutro && m_pBonusOutroPrize && m_pBonusOutroMultiplier && m_pBonusOutroBalance;
}

void CSceneGame::DestroyBonusRoundOutro() {
    RemoveNode(m_pBonusOutro);
    RemoveNode(m_pBonusOutroPrize);
    RemoveNode(m_pBonusOutroMultiplier);
    RemoveNode(m_pBonusOutroBalance);
}

void CSceneGame::OnStateBonusRoundOutroEnter(float) {
    // A missing part of the outro only hides its text: the prize is counted all the same.
    CreateBonusRoundOutro();
    for (eng::Node* pNode :
         {static_cast<eng::Node*>(m_pBonusOutro), static_cast<eng::Node*>(m_pBonusOutroPrize),
          static_cast<eng::Node*>(m_pBonusOutroMultiplier), static_cast<eng::Node*>(m_pBonusOutroBalance)})
        if (pNode) pNode->setVisible(true);
    m_fFrameTime = 0.0f;
    m_fBonusTime = 0.0f;
    // Starts the count from the session's prize. A prize of 7000 gives steps of about 7000 / 23.33
    // = 300.
    m_wheelCount.StartInTicks(Session().WheelPrize().nCredits, kCountTicks);
    if (s_pBonusRoundSounds[BONUS_SOUND_OUTRO]) s_pBonusRoundSounds[BONUS_SOUND_OUTRO]->Play(false);
    m_eState = STATE_BONUS_ROUND_OUTRO;
}

void CSceneGame::OnStateBonusRoundOutro(float dt) {
    m_fBonusTime += dt;
    if (m_fBonusTime < kCountSeconds) return;
    // Setting the time to zero, not subtracting the interval, gives at most one step a frame. A
    // long frame slows the count and never makes it jump.
    m_fBonusTime = 0.0f;
    // Straight into the balance: neither the spin's win nor the win box sees the prize. A balance that
    // cannot take more ends the count.
    CMachineSession& session = Session();
    m_wheelCount.Count([&session](unsigned long long amount) { return session.CreditWheelPrize(amount); });
    if (m_wheelCount.Done()) {
        // The prize is closed only once the count is done.
        session.CloseWheelPrize();
        m_eState = STATE_BONUS_ROUND_EXIT;
    }
    // Comes after the step, so the label shows the new balance on the last tick as well.
    UpdateBonusRoundCreditsAvailable();
}

// ---- 53: back to the machine -------------------------------------------------------------------------

void CSceneGame::OnStateBonusRoundExit(float) {
    // Reached after a finished count and also when the screen could not be built, so both teardown
    // calls below must cope with parts that were never made.
    UpdateCreditsAvailable();
    DestroyBonusRoundOutro();
    DestroyBonusRound();
    if (g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS] && g_nNumWandsOwned > 0) {
        // The flag is cleared before the popup opens, so the boosters' help is not shown again on
        // the next round.
        g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS] = false;
        ShowHelpPopup(HELP_POPUP_BOOSTERS);
    }
    // The level-up raised the line or bet limit: the player gets the largest bet they can afford.
    if (g_bAutoBumpLines || g_bAutoBumpDenom) {
        MaxBetButtonCallback(nullptr);
        // Both requests are cleared once served, or the next round would raise the bet again
        // without a new limit.
        g_bAutoBumpLines = false;
        g_bAutoBumpDenom = false;
    }
    // The state to come back to is set before the change to the interstitial. The booster summary
    // leaves in the same way.
    m_eReturnState = STATE_ADD_EXPERIENCE;
    m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}
