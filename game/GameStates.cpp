// The machine's resting states and the small ones around them: idle, the status check after a
// resume, the save point, the paytable and the error box.
#include <cstdio>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "data/net/CMobServerTime.h"
#include "data/net/MobReachability.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/StateClock.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/ads/MobAds.h"
#include "moblib/services/MobSettings.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMessageBox.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "slot/MathModel.h"

namespace {

// 14400 seconds are four hours. This is the span handed to StateClockCheckDue before a return to
// the foreground leads to another fetch of the status file.
constexpr unsigned long long kUpdateCheckSeconds = 14400;
constexpr float kStatusWaitSeconds = 20.0f;
constexpr float kPaytableDelaySeconds = 0.5f;
constexpr float kHelpFadeSeconds = 0.25f;

}  // namespace

// ---- Idle ----------------------------------------------------------------------------------------

void CSceneGame::OnStateIdleEnter(float) {
    EnableButtons();
    ClearAnimations();
    // A kept message skips both texts in this block. It does not survive the auto-spin text
    // further down, which replaces any message while auto-spins remain and no respins are waiting.
    if (!m_bKeepStatusMessage) {
        if (g_nLastCreditsWon != 0) {
            char amount[kCreditsStringSize], text[64];
            std::snprintf(text, sizeof text, "TOTAL WON %s",
                          FormatCreditsString(g_nLastCreditsWon, amount, false, true));
            UpdateStatusMessage(text);
        } else {
            UpdateStatusMessage("GOOD LUCK!");
        }
    }
    UpdateWandMessages();
    MoneyClearPendingWin();
    if (g_nAutoSpinCount > 0 && g_nRespinsToAward == 0) {
        char text[48];
        std::snprintf(text, sizeof text, "%d AUTO SPINS REMAINING", g_nAutoSpinCount);
        UpdateStatusMessage(text);
    }
    // Free spins that were just triggered divert the scene here, after the buttons, messages and
    // pending win have been put in their resting state.
    m_eState = m_nFreeSpinsTriggered == 0 ? STATE_IDLE : STATE_FREE_PLAY_IDLE_ENTER;
}

void CSceneGame::OnStateIdle(float) {
    // 1. Back in the foreground after a long time: the status file is fetched again first.
    if (g_bAppEnteredForeground) {
        const unsigned long long now = GetTimeInSeconds();
        // The foreground flag goes down only when the check is due. After a short absence it stays
        // up, so later idle frames test the clock again. The time is stamped before the state
        // changes, so coming back to idle does not start a second check at once.
        if (StateClockCheckDue(g_dwCheckForUpdateTime, kUpdateCheckSeconds)) {
            g_dwCheckForUpdateTime = now;
            g_bAppEnteredForeground = false;
            m_eState = STATE_CHECK_STATUS_ENTER;
            return;
        }
    }
    // 3. A free spin to come starts at once, without a bet.
    const sMachineFreeSpin freeSpin = Session().StartFreeSpin();
    // Written on both outcomes, so a spin with a bet clears the mark that an earlier free spin
    // left.
    m_bFreeSpin = freeSpin.bStarted;
    if (freeSpin.bStarted) {
        if (m_pDoubleUpButton) {
            m_pDoubleUpButton->setVisible(false);
            m_pDoubleUpButton->setEnabled(false);
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", freeSpin.nLeft);
        if (m_pFreeSpinsLeft) m_pFreeSpinsLeft->setString(text);
        ShowFreeSpinHeader(true);
        if (freeSpin.bMultiplierChanged) {
            StartMultiplierTab(true);
            UpdateAllPays();
        }
        if (freeSpin.bLast) m_bLastFreeSpin = true;
        ++g_nSummaryFreespinCount;
        // Entering at STATE_PLAY_ENTER passes over STATE_PLACE_BET_ENTER, the state auto-spins go
        // through below. That is what keeps a free spin from placing a bet.
        m_eState = STATE_PLAY_ENTER;
        return;
    }
    // 4. Otherwise auto-spins go on; without them the scene waits for a control.
    UpdateAllPays();
    // This part runs on each idle frame that starts no free spin, so the pays and the header are
    // refreshed even while nothing else happens.
    ShowFreeSpinHeader(false);
    if (g_nAutoSpinCount > 0) m_eState = STATE_PLACE_BET_ENTER;
}

// ---- Status check after a resume ---------------------------------------------------------------

void CSceneGame::OnStateCheckStatusEnter(float) {
    DisableButtons();
    m_fStatusWaitTime = 0.0f;
    const std::string probe = MobSettings::GetString(MobSettingKeys::kProbeHost);
    // The download starts only if the probe host answers and the wrapper exists. Otherwise the
    // wait is skipped and the exit state brings the machine back to idle with the status it
    // already had.
    if (CheckReachability(probe.c_str()) != 0 && g_pAppcelerator) {
        g_pAppcelerator->DownloadFile("and_status.txt", CAppceleratorWrapper::kFileStatus);
        m_eState = STATE_CHECK_STATUS;
    } else {
        m_eState = STATE_CHECK_STATUS_EXIT;
    }
}

void CSceneGame::OnStateCheckStatus(float dt) {
    m_fStatusWaitTime += dt;
    // A missing wrapper never counts as done, so that case ends through the 20 second limit.
    // Success, failure and timeout share one exit, and the result of the download is not looked at
    // here.
    const bool bDone = g_pAppcelerator && !g_pAppcelerator->m_bBusy;
    if (bDone || m_fStatusWaitTime > kStatusWaitSeconds) m_eState = STATE_CHECK_STATUS_EXIT;
}

void CSceneGame::OnStateCheckStatusExit(float) {
    if (g_eSaleType != 0) LoadSaleStarBurst();
    m_eState = STATE_IDLE_ENTER;
}

// ---- Save point ----------------------------------------------------------------------------------

void CSceneGame::OnStateShowInterstitialEnter(float) {
    // The save comes before any decision about an ad, so passing through this state stores the
    // player's progress whichever way it leaves.
    MobSavePlayerState();
    bool bProvider = false;
    for (bool b : g_bInterstitialAdProviders) bProvider |= b;
    // No interstitial is ever due, so the sequence goes on where it was going.
    if (bProvider && IsTimeForInterstitialAd(false)) {
        m_eState = STATE_SHOW_INTERSTITIAL;
        return;
    }
    // Whoever enters the save point must set m_eReturnState first, as OnStateShowRewardEnter does.
    // A stale value would send the sequence back to the wrong state.
    m_eState = m_eReturnState;
}

void CSceneGame::OnStateShowInterstitial(float) {
    // The flag is used up here so it cannot carry over to a later visit. The state does not wait
    // for it and leaves on its first frame either way.
    if (g_bInterstitialAdDone) g_bInterstitialAdDone = false;
    m_eState = m_eReturnState;
}

void CSceneGame::InterstitialAbortCallback(eng::Ref*) {
    g_bInterstitialAdDone = true;
}

void CSceneGame::OnStateShowRewardEnter(float) {
    DisableButtons();
    m_eReturnState = STATE_ADD_EXPERIENCE;
    m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}

// ---- Paytable ------------------------------------------------------------------------------------

void CSceneGame::OnStatePaytableEnter(float) {
    DisableButtons();
    // Zeroed here so that the half second tested in the next state counts from the opening of the
    // paytable.
    m_fStateTime = 0.0f;
    m_eState = STATE_PAYTABLE_DELAY;
}

void CSceneGame::OnStatePaytableDelay(float) {
    if (m_fStateTime < kPaytableDelaySeconds) return;
    if (eng::Scene* pHelp = SceneClassFactory(static_cast<eGameScene>(m_eHelpScene))) {
        // The state moves on before the fade begins. If it stayed in the delay, the next frame
        // would build another help scene and start another fade.
        m_eState = STATE_PAYTABLE_WAIT;
        MobFadeToScene(pHelp, kHelpFadeSeconds);
    } else {
        m_eState = STATE_ERROR_MESSAGE_ENTER;
    }
}

// ---- Error box -----------------------------------------------------------------------------------

void CSceneGame::OnStateErrorMessageEnter(float) {
    CMobMessageBox* pBox = MobAddLoadErrorBox(this);
    if (pBox) m_pErrorBox = pBox;
    // If the box cannot be built, the machine goes back to idle, because waiting for a box that is
    // not on screen would leave the player with nothing to close.
    m_eState = pBox ? STATE_ERROR_MESSAGE : STATE_IDLE_ENTER;
}

void CSceneGame::OnStateErrorMessage(float) {
    if (!CMobMessageBox::s_bTimeToRemoveScene) return;
    if (m_pErrorBox) m_pErrorBox->removeFromParent(true);
    // Removal may free the box, so the pointer is dropped right after it.
    m_pErrorBox = nullptr;
    m_eState = STATE_IDLE_ENTER;
}
