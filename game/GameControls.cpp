// The player's controls: the dashboard buttons, the long press, the sub-menu, taps on the screen,
// the back key, and which buttons are enabled when.
#include <algorithm>

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "data/store/StoreCatalog.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Touch.h"

namespace {

// Above the dashboard's button menus at 2004 and 2008, so the popup is drawn over them.
constexpr int kLayerSubMenu = 5000;

void LogEvent(const char* pszEvent) {
    // The name goes through "%s", so a percent sign in it is not read as a format.
    if (g_pAnalytics) g_pAnalytics->logEvent("%s", pszEvent);
}

bool InRange(int n, int low, int high) {
    return n >= low && n <= high;
}

// States in which taps on the screen are not for the machine (wheel, double-up, reward, save point).
bool IgnoresTaps(int state) {
    // Both tests compare positions in the state enum: a state added between the bounds is covered
    // too, and moving one of the bounds changes the set.
    return InRange(state, CSceneGame::STATE_BONUS_ROUND_ENTER, CSceneGame::STATE_DOUBLE_UP_EXIT) ||
           InRange(state, CSceneGame::STATE_SHOW_REWARD_ENTER, CSceneGame::STATE_SHOW_INTERSTITIAL);
}

}  // namespace

// ---- Bet controls --------------------------------------------------------------------------------

void CSceneGame::BetButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    ++g_nDenomIndex;
    // The index runs from 0 to the level's maximum and wraps: with a maximum of 3 the presses give
    // 1, 2, 3, 0.
    if (g_nDenomIndex > g_nLevelMaxDenomIndex) g_nDenomIndex = 0;
    RecomputeBet();
    UpdateCreditsPerLine();
    UpdateCreditsBet();
    ClearPaylines();
    if (m_eState == STATE_CYCLE_WINS) m_eState = STATE_IDLE_ENTER;
}

void CSceneGame::LinesButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    ++g_nNumLines;
    // The wrap goes to 5, not 1: with 20 lines allowed, the press after 20 gives 21 and then 5.
    if (g_nNumLines > g_nLevelMaxLines) g_nNumLines = 5;
    RecomputeBet();
    UpdateNumLines();
    UpdateCreditsBet();
    ShowPlayedPaylines();
    if (m_eState == STATE_CYCLE_WINS) m_eState = STATE_IDLE_ENTER;
}

// A null pSender marks a call from code: the bet and its labels are set, without the click, the
// paylines, the state change or the log entry.
void CSceneGame::MaxBetButtonCallback(eng::Ref* pSender) {
    // The highest bet index and the most lines the level allows, then down to what the balance covers.
    g_nDenomIndex = g_nLevelMaxDenomIndex;
    g_nNumLines = std::min(g_nLevelMaxLines, m_nNumPaylines);
    RecomputeBet();
    // Each step down needs RecomputeBet, as the test reads g_nCreditsBet. With 20 lines, per-line
    // values of 25, 50 and 100 and a balance of 900, the bets 2000 and 1000 are passed over and
    // 500 stays.
    while (g_nCreditsBet > MoneyBalance() && g_nDenomIndex > 0) {
        --g_nDenomIndex;
        RecomputeBet();
    }
    // Even the lowest bet is too dear: fewer lines, but never fewer than 5.
    while (g_nCreditsBet > MoneyBalance() && g_nNumLines > 5) {
        // At 5 lines the loop ends even if the balance is still too small, so the bet may exceed
        // the balance afterwards.
        --g_nNumLines;
        RecomputeBet();
    }
    UpdateNumLines();
    UpdateCreditsPerLine();
    UpdateCreditsBet();
    if (!pSender) return;
    PlayCommonSound(kSoundButton);
    ShowPlayedPaylines();
    if (m_eState == STATE_CYCLE_WINS) m_eState = STATE_IDLE_ENTER;
    LogEvent("Max_Bet_Pressed");
}

// A long press jumps to the maximum through the normal press callbacks, which add one: the value
// is set one below it first, so a limit of 20 lines goes 19, then 20, and the wrap is not reached.
// On the spin button it starts auto-spin.
void CSceneGame::MenuHoldButtonCallback(eng::Ref* pSender) {
    if (!pSender) return;
    if (pSender == m_pLinesButton) {
        g_nNumLines = g_nLevelMaxLines - 1;
        LinesButtonCallback(pSender);
    } else if (pSender == m_pBetButton) {
        g_nDenomIndex = g_nLevelMaxDenomIndex - 1;
        BetButtonCallback(pSender);
    } else if (pSender == m_pSpinButton) {
        AutoSpinButtonCallback(pSender);
    }
}

// ---- Spin, stop and auto-spin --------------------------------------------------------------------

void CSceneGame::AutoSpinButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    ClearAnimations();
    HideSubMenuPopup();
    // Auto-spin starts only when the balance covers one bet, and it starts from the idle state
    // rather than placing the bet here. The press is logged either way.
    if (MoneyBalance() >= g_nCreditsBet) {
        g_nAutoSpinCount = 100;
        m_eState = STATE_IDLE_ENTER;
    }
    LogEvent("Auto_Spin_Pressed");
}

void CSceneGame::SpinButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundSpin);
    ClearAnimations();
    DestroyCoinExplosion();
    ClearPaylines();
    if (m_bHelpBubbleShown) HideHelpPopup();
    // With respins owed or a bonus total standing, the press clears the effects but places no paid
    // bet; onTouchEnded has the same test.
    if (g_nRespinsToAward > 0 || g_nBonusTotal != 0) return;
    m_eState = STATE_PLACE_BET_ENTER;
}

void CSceneGame::StopButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundStop);
    // This comes before the state tests, so auto-spin ends whatever the machine is doing.
    if (g_nAutoSpinCount > 0) {
        g_nAutoSpinCount = 0;
        UpdateStatusMessage("AUTO SPINS TURNED OFF");
    }
    if (m_eState == STATE_PLAY) {
        if (MobLib::g_pReels) MobLib::g_pReels->DelayedStopAllReels();
        if (m_pStopButton) m_pStopButton->setEnabled(false);
    } else if ((m_eState == STATE_PAY || m_eState == STATE_COUNT_WIN || m_eState == STATE_SCATTER) &&
               m_fPresentTime > 0.2f) {
        // A press within the first 0.2 seconds is not taken as a skip, so a quick second tap meant
        // for the reels does not cut the win short.
        m_bSkip = true;
    }
}

void CSceneGame::CheatButtonCallback(eng::Ref*) {}

// ---- Leaving for the store, the help screen and the lobby ----------------------------------------

void CSceneGame::KeepReelStops() {
    // The flag is set only after the stops are stored, and not without reels, so it stands for
    // stops that were really read.
    if (!MobLib::g_pReels) return;
    for (int r = 0; r < m_nNumReels && r < kMaxReels; ++r) g_nSaveReels[r] = MobLib::g_pReels->GetReelStop(r);
    g_bRestoreReels = true;
}

void CSceneGame::PayTableButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundPaytable);
    KeepReelStops();
    m_eState = STATE_PAYTABLE_ENTER;
}

void CSceneGame::BuyButtonCallback(eng::Ref*) {
    // The last line sets this state, so a second press during the fade does nothing.
    if (m_eState == STATE_EXIT_GAME_WAIT) return;
    PlayCommonSound(kSoundButton);
    g_nAutoSpinCount = 0;
    ClearPaylines();
    if (m_eState == STATE_CYCLE_WINS) m_eState = STATE_IDLE_ENTER;
    KeepReelStops();
    g_bGameOpenStore = true;
    MobChangeSceneThroughBlack(SCENE_STORE);
    m_eState = STATE_EXIT_GAME_WAIT;
}

void CSceneGame::BuyWandsButtonCallback(eng::Ref* pSender) {
    if (m_eState == STATE_GAME_EXIT_WAIT) return;
    g_eStoreSectionStart = STORE_SECTION_BOOSTERS;
    BuyButtonCallback(pSender);
}

void CSceneGame::SettlePendingWin() {
    // A level-up wheel drawn and not yet counted in goes into the balance in whole as well.
    if (Session().WheelPrize().bDrawn) {
        Session().SettleWheelPrize();
        UpdateCreditsAvailable();
    }
    if (g_nGameWin == 0) return;
    // As a skip of the count-up would: the whole rest at once, the effects stopped.
    ClearWinCoins();
    // The tier is -1 when no award sound is in use, hence the range test before it indexes the
    // list.
    if (m_nAwardTier >= 0 && m_nAwardTier < kNumAwardSounds && s_pGameAwardSoundList[m_nAwardTier])
        s_pGameAwardSoundList[m_nAwardTier]->Stop();
    m_nAwardTier = -1;
    DestroyCoinExplosion();
    g_nLastCreditsWon += MoneyCountPendingWin(g_nGameWin);
    UpdateCreditsAvailable();
    UpdateCreditsWon();
}

void CSceneGame::GoToLobby() {
    // The pick bonus keeps the spin's win pending while it plays; any other way out settles it.
    if (m_eState != STATE_BONUS_ENTER && m_eState != STATE_BONUS) SettlePendingWin();
    PlayCommonSound(kSoundLobby);
    HideSubMenuPopup();
    MobChangeSceneThroughBlack(SCENE_MENU);
}

void CSceneGame::LobbyButtonCallback(eng::Ref*) {
    GoToLobby();
}

void CSceneGame::onBackKey() {
    // The level-up popup and its wheel are played to the end: the back key waits until the prize
    // is collected.
    if (InRange(m_eState, STATE_LEVEL_UP_POPUP_ENTER, STATE_BONUS_ROUND_EXIT)) return;
    // Takes the same way out as the lobby button, so a pending win is settled here too.
    if (g_bAllowBackNav) GoToLobby();
}

// ---- Sub-menu and sound ----------------------------------------------------------------------------

void CSceneGame::MenuButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    ClearPaylines();
    // The menu button and the popup's own close button share this callback, which is why it
    // toggles.
    if (m_bSubMenuOpen)
        HideSubMenuPopup();
    else
        ShowSubMenuPopup();
}

void CSceneGame::ShowSubMenuPopup() {
    if (m_bSubMenuOpen) return;
    eng::Node* pPopup = eng::Node::create();
    CMobSprite* pBack =
        MobAddImage(pPopup, g_szAppImageResDir, "ui_in_game_popup.png", 0, 153, 0.0f, 1.0f, 0);
    auto button = [&](const char* pszName, void (CSceneGame::*pfn)(eng::Ref*), int y) {
        const std::string up = std::string("buttons/") + pszName + "_up.png";
        const std::string down = std::string("buttons/") + pszName + "_down.png";
        const std::string disabled = std::string("buttons/") + pszName + "_disabled.png";
        CMobButton* pButton = CMobButton::createWithFile(
            MobPath(g_szAppImageResDir, up.c_str()), MobPath(g_szAppImageResDir, down.c_str()),
            MobPath(g_szAppImageResDir, disabled.c_str()), this, pfn);
        MobSetNodePosAnchorScaleContent(pButton, 5, y, 0.0f, 1.0f, 1.0f, 1.0f);
        return pButton;
    };
    CMobButton* pPay = button("ui_btn_pay", &CSceneGame::PayTableButtonCallback, 542);
    m_pSoundOnButton = button("ui_btn_sound_on", &CSceneGame::SoundOnButtonCallback, 421);
    m_pSoundOffButton = button("ui_btn_sound_off", &CSceneGame::SoundOffButtonCallback, 421);
    CMobButton* pAuto = button("ui_btn_auto_spin", &CSceneGame::AutoSpinButtonCallback, 301);
    CMobButton* pLobby = button("ui_btn_lobby", &CSceneGame::LobbyButtonCallback, 185);
    CMobButton* pClose = button("ui_btn_menu", &CSceneGame::MenuButtonCallback, 661);
    // Checked before the popup is attached to the scene: on a failure the sound pointers go back
    // to null and m_bSubMenuOpen stays false, so the next press tries again.
    if (!pBack || !pPay || !m_pSoundOnButton || !m_pSoundOffButton || !pAuto || !pLobby || !pClose) {
        m_pSoundOnButton = m_pSoundOffButton = nullptr;
        return;
    }
    // The button of the current sound state: "sound on" while it plays, "sound off" while muted.
    m_pSoundOnButton->setShortcutKeys({eng::key::letter('m')});
    // Both buttons sit at the same place with the same key; visible and enabled are set together
    // so that just one of them answers.
    m_pSoundOffButton->setShortcutKeys({eng::key::letter('m')});
    m_pSoundOnButton->setVisible(!g_bMute);
    m_pSoundOnButton->setEnabled(!g_bMute);
    m_pSoundOffButton->setVisible(g_bMute);
    m_pSoundOffButton->setEnabled(g_bMute);
    m_pSubMenuMenu =
        CMobMenu::menuWithItems(pPay, m_pSoundOnButton, m_pSoundOffButton, pAuto, pLobby, pClose, nullptr);
    m_pSubMenuMenu->setPosition(eng::Vec2(0, 0));
    pPopup->addChild(m_pSubMenuMenu, 1);
    addChild(pPopup, kLayerSubMenu);
    m_pSubMenu = pPopup;
    m_bSubMenuOpen = true;
    // The dashboard menus are off while the popup is open; HideSubMenuPopup has to turn them on
    // again.
    if (m_pButtonMenu) m_pButtonMenu->setEnabled(false);
    if (m_pDashMenu) m_pDashMenu->setEnabled(false);
}

void CSceneGame::HideSubMenuPopup() {
    if (!m_bSubMenuOpen) return;
    ClearPaylines();
    if (m_pButtonMenu) m_pButtonMenu->setEnabled(true);
    if (m_pDashMenu) m_pDashMenu->setEnabled(true);
    if (m_pSubMenu) m_pSubMenu->removeFromParent(true);
    m_pSubMenu = nullptr;
    m_pSubMenuMenu = nullptr;
    // These buttons belonged to the removed popup, and the sound callbacks test the pointers
    // before using them.
    m_pSoundOnButton = m_pSoundOffButton = nullptr;
    m_bSubMenuOpen = false;
}

// The name is that of the button shown while sound plays: pressing it mutes both mixers and swaps
// in the other button. g_bMute lets the next ShowSubMenuPopup pick the right one.
void CSceneGame::SoundOnButtonCallback(eng::Ref*) {
    ClearPaylines();
    CMobSoundManager* pSound = CMobSoundManager::SharedSoundManager();
    pSound->SetMixerVolume(CMobSoundManager::MIXER_SFX, 0.0f);
    pSound->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, 0.0f);
    PlayCommonSound(kSoundButton);
    if (m_pSoundOnButton && m_pSoundOffButton) {
        m_pSoundOnButton->setVisible(false);
        m_pSoundOnButton->setEnabled(false);
        m_pSoundOffButton->setVisible(true);
        m_pSoundOffButton->setEnabled(true);
    }
    g_bMute = true;
}

void CSceneGame::SoundOffButtonCallback(eng::Ref*) {
    ClearPaylines();
    CMobSoundManager* pSound = CMobSoundManager::SharedSoundManager();
    // The setting is a percentage, so 50 gives 0.5, and the effects volume is used for music too.
    // It is set before the click is played, so that the click is heard.
    const float volume = static_cast<float>(g_nVolumeSfx) / 100.0f;
    pSound->SetMixerVolume(CMobSoundManager::MIXER_SFX, volume);
    pSound->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, volume);
    PlayCommonSound(kSoundButton);
    if (m_pSoundOnButton && m_pSoundOffButton) {
        m_pSoundOffButton->setVisible(false);
        m_pSoundOffButton->setEnabled(false);
        m_pSoundOnButton->setVisible(true);
        m_pSoundOnButton->setEnabled(true);
    }
    g_bMute = false;
}

// ---- Taps on the screen ----------------------------------------------------------------------------

bool CSceneGame::onTouchBegan(eng::Touch*) {
    // Accepts the touch whatever the state; onTouchEnded decides what it does.
    return true;
}

void CSceneGame::onTouchEnded(eng::Touch* pTouch) {
    if (IgnoresTaps(m_eState) || IsMachineWindowOpen()) return;
    if (m_bSubMenuOpen) {
        HideSubMenuPopup();
        return;
    }
    // Design coordinates, y from the top.
    const eng::Vec2 p = pTouch->getLocation();
    const float x = p.x / MobLib::g_fPosScaleX;
    // The touch's y counts from the bottom and the design's from the top: at height 768 and scale
    // 1, 700 becomes 68.
    const float y = (static_cast<float>(MobLib::g_nHeight) - p.y) / MobLib::g_fPosScaleY;
    const bool bWaiting = m_eState == STATE_IDLE || m_eState == STATE_CYCLE_WINS;

    // The reel area. A tap here starts a spin under the same conditions as the spin button, or
    // acts as the stop button while that is visible and enabled.
    if (x >= 24 && x <= 1000 && y >= 72 && y <= 552) {
        if (!g_bTapToSpin) return;
        if (bWaiting) {
            if (g_nRespinsToAward > 0 || g_nBonusTotal != 0) return;
            ClearAnimations();
            DestroyCoinExplosion();
            ClearPaylines();
            m_eState = STATE_PLACE_BET_ENTER;
        } else if (m_pStopButton && m_pStopButton->isEnabled() && m_pStopButton->isVisible() &&
                   !InRange(m_eState, STATE_BONUS_ROUND_ENTER, STATE_BONUS_ROUND_EXIT)) {
            StopButtonCallback(m_pStopButton);
        }
    } else if (x >= 764 && y >= 6 && y <= 60) {
        if (m_bHelpBubbleShown)
            HideHelpPopup();
        else
            ShowHelpPopup(HELP_POPUP_EXPERIENCE);
    } else if (bWaiting && x >= 472 && x <= 552 && y >= 556 && y <= 644) {
        if (m_bProgressiveShown)
            HideProgressiveTab();
        else
            ShowProgressiveTab();
    }
}

// ---- Which buttons take presses ------------------------------------------------------------------

bool CSceneGame::IsMachineWindowOpen() const {
    return m_pOverlay || m_pWindow || m_pErrorBox || m_pBonusBackground || m_pDoubleUpBackground;
}

// Only switches buttons off; EnableButtons is what brings them back, except for the double-up
// button.
void CSceneGame::HoldDashboardUnderWindow() {
    if (!IsMachineWindowOpen()) return;
    for (CMobButton* pButton : {m_pBetButton, m_pLinesButton, m_pSpinButton, m_pBuyButton, m_pBoosterButton,
                                m_pMaxButton, m_pMenuButton, m_pStopButton, m_pDoubleUpButton})
        if (pButton && pButton->isEnabled()) pButton->setEnabled(false);
    // A window takes the double-up offer away: no state after it offers it again.
    if (m_pDoubleUpButton && m_pDoubleUpButton->isVisible()) m_pDoubleUpButton->setVisible(false);
}

void CSceneGame::EnableButtons() {
    // While auto-spins remain, the bet buttons stay as they are; the stop button below is hidden
    // in either case.
    if (g_nAutoSpinCount <= 0) {
        // Booster type 2 fixes the bet, so the three buttons that change it are disabled.
        const bool bFixedBet = g_eActiveBoosterType == 2;
        for (CMobButton* pButton : {m_pBetButton, m_pLinesButton, m_pMaxButton})
            if (pButton) pButton->setEnabled(!bFixedBet);
        if (m_pBuyButton) m_pBuyButton->setEnabled(true);
        // -1 stands for no active booster; while one runs, the button takes no press.
        if (m_pBoosterButton) m_pBoosterButton->setEnabled(g_eActiveBoosterType == -1);
        if (m_pMenuButton) m_pMenuButton->setEnabled(true);
        if (m_pSpinButton) {
            m_pSpinButton->setEnabled(true);
            m_pSpinButton->setVisible(true);
        }
    }
    if (m_pStopButton) {
        m_pStopButton->setEnabled(false);
        m_pStopButton->setVisible(false);
    }
}

void CSceneGame::DisableButtons() {
    for (CMobButton* pButton : {m_pBetButton, m_pBuyButton, m_pBoosterButton, m_pLinesButton, m_pMaxButton,
                                m_pMenuButton, m_pSpinButton})
        if (pButton) pButton->setEnabled(false);
    // Hidden as well as disabled, because the stop button takes its place and its keys.
    if (m_pSpinButton) m_pSpinButton->setVisible(false);
    if (m_pStopButton) {
        const int s = m_eState;
        const bool bStopOff = s == STATE_FREE_PLAY_IDLE_ENTER || s == STATE_FREE_PLAY_IDLE ||
                              InRange(s, STATE_DOUBLE_UP_ENTER, STATE_DOUBLE_UP_EXIT) ||
                              InRange(s, STATE_SHOW_REWARD_ENTER, STATE_SHOW_INTERSTITIAL);
        m_pStopButton->setVisible(true);
        // In free play idle, double-up and the reward states the button is shown but takes no
        // press.
        m_pStopButton->setEnabled(!bStopOff);
    }
}
