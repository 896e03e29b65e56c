// A level-up (states 43, 44): what the machine session decided at it (the booster, the raised
// limits, the wheel's prize), the save, the leaderboard and achievement posts, and the popup that
// leads into the level-up wheel when a booster was awarded.
#include <cstdio>

#include "app/GameApplication.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/services/MobGameNetwork.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

namespace {

// The layers stack upwards: overlay, window, text, then the menu on top, so that the button is
// drawn over the window.
constexpr int kLayerOverlay = 4999;
constexpr int kLayerWindow = 5000;
constexpr int kLayerWindowText = 5003;
constexpr int kLayerWindowMenu = 5500;
// The game network's leaderboard of levels.
constexpr const char* kLevelLeaderboard = "20140502";

// Takes the pointer by reference so that the member itself is cleared. A null pointer is skipped,
// which lets the same calls clean up a popup that was only partly built.
template <class T>
void RemoveNode(T*& pNode) {
    if (pNode) pNode->removeFromParent(true);
    pNode = nullptr;
}

}  // namespace

void CSceneGame::OnStateLevelUpPopupEnter(float) {
    DisableButtons();
    if (m_pStopButton) m_pStopButton->setEnabled(false);
    const int level = GetLevel();
    // The session awards the booster and draws the wheel that ends every level-up now, so the save
    // keeps its prize with the new level, the booster and the bump flags before anything is shown.
    const sMachineLevelUp up = Session().LevelUp(level);
    m_bLevelUpBooster = up.bBooster;
    g_bAutoBumpLines = up.bLinesRaised;
    g_bAutoBumpDenom = up.bBetRaised;
    m_wheel.Reset(up.wheel.nTarget);
    MobSavePlayerState();
    CMobGameNetwork().PostScore(level, kLevelLeaderboard);
    PostAchievement(ACHIEVEMENT_LEVEL_UP);
    m_fBonusTime = 0.0f;
    if (m_bLevelUpBooster) {
        if (CreateLevelUpPopup()) {
            m_eState = STATE_LEVEL_UP_POPUP;
            return;
        }
        // Straight on to the wheel; the cheer goes on.
        RemoveNode(m_pWindowMenu);
        RemoveNode(m_pWindowText[0]);
        RemoveNode(m_pWindow);
        RemoveNode(m_pOverlay);
    }
    m_eState = STATE_BONUS_ROUND_ENTER;
}

void CSceneGame::OnStateLevelUpPopup(float dt) {
    // Only counts time. The way out of this state is BonusRoundButtonCallback.
    m_fBonusTime += dt;
}

bool CSceneGame::CreateLevelUpPopup() {
    const auto build = [this] {
        m_pOverlay = CMobSprite::CreateTexture(0, 0, kMobDesignWidth, kMobDesignHeight, 0, 0, 0, 160);
        addChild(m_pOverlay, kLayerOverlay);
        // The window tells what the level raised: the bet first, else the lines, else only a booster.
        const char* pszWindow = g_bAutoBumpDenom   ? "ui_level_up_window_booster_bet.png"
                                : g_bAutoBumpLines ? "ui_level_up_window_booster_line.png"
                                                   : "ui_level_up_window_booster.png";
        m_pWindow =
            MobAddImage(this, g_szAppImageResDir, pszWindow, 512, 61, 0.5f, 1.0f, kLayerWindow, 1.25f);
        if (!m_pWindow) return false;
        char text[48];
        if (g_bReachedMaxLevel)
            std::snprintf(text, sizeof text, "YOU'RE AT MAX LEVEL");
        else
            std::snprintf(text, sizeof text, "YOU'RE NOW LEVEL %d", GetLevel());
        m_pWindowText[0] =
            MobAddShadowLabel(this, "hatten_white_42.fnt", text, 512, 189, 0.5f, 0.5f, kLayerWindowText);
        if (!m_pWindowText[0]) return false;
        m_pWindowText[0]->setAlignment(eng::TextAlignment::Center);
        m_pWindowText[0]->setColor(eng::Color3B(0, 0, 0));
        CMobButton* pBonus =
            CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_bonus_up.png"),
                                       MobPath(g_szAppImageResDir, "buttons/ui_btn_bonus_down.png"), this,
                                       &CSceneGame::BonusRoundButtonCallback);
        if (!pBonus) return false;
        MobSetNodePosAnchorScaleContent(pBonus, 394, 566, 0.0f, 1.0f, 1.0f, 1.0f);
        pBonus->setShortcutKeys({eng::key::kEnter, eng::key::kSpace});
        m_pWindowMenu = CMobMenu::menuWithItems(pBonus, nullptr);
        if (!m_pWindowMenu) return false;
        m_pWindowMenu->setPosition(eng::Vec2(0, 0));
        addChild(m_pWindowMenu, kLayerWindowMenu);
        return true;
    };
    const bool bBuilt = build();
    PlayCommonSound(kSoundCheer);
    return bBuilt;
}

void CSceneGame::DestroyLevelUpPopup() {
    StopCommonSound(kSoundCheer);
    RemoveNode(m_pWindowMenu);
    RemoveNode(m_pWindowText[0]);
    RemoveNode(m_pWindow);
    RemoveNode(m_pOverlay);
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneGame::BonusRoundButtonCallback(eng::Ref*) {
    // Accepts a press only while the popup is up. The first press changes the state below, so a
    // quick second one is ignored and cannot tear down the popup or start the bonus round again.
    if (m_eState != STATE_LEVEL_UP_POPUP) return;
    PlayCommonSound(kSoundButton);
    DestroyLevelUpPopup();
    m_eState = STATE_BONUS_ROUND_ENTER;
}
