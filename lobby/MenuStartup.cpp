// The chain of checks the lobby runs when it is entered, the way into the machine, the error box and
// the network popup with its restart.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/Startup.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/StateClock.h"
#include "lobby/Menu.h"
#include "lobby/MenuSettings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobSocial.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/store/MobStore.h"
#include "moblib/ui/MobMessageBox.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "moblib/ui/MobTickerTape.h"
#include "platform/engine/Director.h"

namespace {

// Seconds between two checks of the status and update files.
constexpr unsigned long long kCheckInterval = 14400;
// A store sale popup shows at most once in this many seconds.
constexpr unsigned long long kStoreSalePopupInterval = 14400;
// Seconds to wait for the time file before the lobby goes on without it.
constexpr float kServerTimeLimit = 6.0f;
// Seconds after which a status check that is still running is given up.
constexpr float kStatusLimit = 20.0f;
// Seconds the status bar takes to fill, and also the shortest time the check stays on screen.
constexpr float kStatusBarGrowth = 2.0f;
constexpr float kLoadGamePause = 0.3f;
constexpr float kNewsLinkPause = 0.5f;
constexpr float kSceneFade = 0.1f;

// Full width of the status popup's bar (times the content scale).
constexpr float kStatusBarFullScale = 1.1818f;

// Without a fetcher nothing is busy, so the states that wait for a download end instead of
// hanging.
bool DownloadBusy() {
    return g_pAppcelerator && g_pAppcelerator->m_bBusy;
}

// Starts a check of one server file; without the fetcher the check fails at once.
void StartDownload(const char* name, int type) {
    if (g_pAppcelerator) g_pAppcelerator->DownloadFile(name, type);
}

// now - then, or 0 when then lies ahead (a clock set back makes nothing older).
unsigned long long Before(unsigned long long now, unsigned long long seconds) {
    return now > seconds ? now - seconds : 0;
}

// The application's build number: the leading digits of g_szBuildVersion.
int BuildNumber() {
    return std::atoi(g_szBuildVersion);
}

}  // namespace

void CSceneMenu::SetFirstState() {
    // A check stamped later than now is due, not done. Without a confirmed clock nothing says the last
    // check was recent: the checks run (a forced update is never skipped) but leave no stamp.
    const bool confirmed = StateClockConfirmed();
    if (confirmed && !StateClockCheckDue(g_dwCheckForUpdateTime, kCheckInterval)) {
        SelectTickerTape();
        m_eState = STATE_CHECK_FOR_PURCHASE_ENTER;
        return;
    }
    if (confirmed) g_dwCheckForUpdateTime = GetTimeInSeconds();
    if (MenuIsNetworkReachable()) {
        m_eStateIfOnline = STATE_CHECK_FOR_UPDATE_ENTER;
        m_eStateIfOffline = STATE_CHECK_FOR_PURCHASE_ENTER;
        m_eState = STATE_CHECK_ONLINE_STATUS_ENTER;
    } else {
        m_eState = STATE_SHOW_NETWORK_POPUP_ENTER;
    }
}

// ---- Into the machine ---------------------------------------------------------------------------

void CSceneMenu::OnStateLoadGameEnter(float) {
    g_bFromBonus = false;
    g_bAppEnteredForeground = false;
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Entered", "Entered", "Game");
    m_eState = STATE_LOAD_GAME;
}

void CSceneMenu::OnStateLoadGame(float) {
    // The saved reels are cleared before the machine is entered.
    std::fill(std::begin(g_nSaveReels), std::end(g_nSaveReels), 0);
    g_eNextScene = SCENE_GAME;
    UnloadMenuMusic();
    // Starts the pause that lets the unloading of the music settle before the scene is built.
    m_fStateTimer = 0.0f;
    m_eState = STATE_LOAD_GAME_SND_WAIT;
}

void CSceneMenu::OnStateLoadGameSndWait(float dt) {
    m_fStateTimer += dt;
    // dt is added up frame by frame, so the machine is built on the first frame at or past 0.3
    // seconds.
    if (m_fStateTimer < kLoadGamePause) return;
    // Arms the first-time sale for a later visit to the lobby; OnStateShowFirstTimeSaleEnter
    // disarms it again.
    g_bShowFirstTimeSale = true;
    g_eNextScene = SCENE_GAME;
    eng::Scene* machine = SceneClassFactory(SCENE_GAME);
    // The lobby is still the running scene here, so the error box can be shown in it.
    if (!machine) {
        m_eState = STATE_ERROR_MESSAGE_ENTER;
        return;
    }
    MobFadeToScene(machine, kSceneFade);
    // Stops BuyButtonCallback from starting another transition during the fade.
    m_eState = STATE_EXIT_MENU_WAIT;
}

// ---- Purchase result ----------------------------------------------------------------------------

void CSceneMenu::OnStateCheckForPurchaseEnter(float) {
    if (CGameApplication::m_pStore &&
        CMobStore::m_nTransactionStatus.load() == CMobStore::TRANSACTION_PURCHASED) {
        // Reset as soon as it is seen, so one purchase is thanked once.
        CMobStore::m_nTransactionStatus = CMobStore::TRANSACTION_NONE;
        m_eState = STATE_DISPLAY_PURCHASE_MESSAGE_ENTER;
        return;
    }
    m_eState = STATE_CHECK_FOR_PURCHASE_EXIT;
}

// The first-time sale needs four things at once: no loyalty coins waiting, no purchase made, no
// sale running, and the flag armed. If one is missing, the chain goes straight to the reward,
// whose type is already set to loyalty.
void CSceneMenu::OnStateCheckForPurchaseExit(float) {
    m_eRewardType = REWARD_LOYALTY;
    if (g_nLoyaltyCoinBonus == 0 && !g_bMadePurchase && g_eSaleType == 0 && g_bShowFirstTimeSale)
        m_eState = STATE_SHOW_FIRST_TIME_SALE_ENTER;
    else
        m_eState = STATE_REWARD_BONUS_ENTER;
}

void CSceneMenu::OnStateDisplayPurchaseMessageEnter(float) {
    // The box is a separate layer, so the lobby's own buttons are switched off while it is open.
    DisableAllButtons();
    CreateMessageBox("THANK YOU", "Product purchased.");
    m_eState = STATE_DISPLAY_PURCHASE_MESSAGE;
}

// The message box's button moves on.
void CSceneMenu::OnStateDisplayPurchaseMessage(float) {}

// ---- Server status ------------------------------------------------------------------------------

void CSceneMenu::OnStateCheckOnlineStatusEnter(float) {
    DisableAllButtons();
    ShowUpdateSlotsPopup();
    if (m_pStatusLabel) m_pStatusLabel->setString("CHECKING SERVER STATUS");
    // The ticker is emptied during the check. Clearing the last selection as well lets
    // SelectTickerTape choose afresh afterwards.
    if (m_pTickerTape) m_pTickerTape->LoadTickerTape(nullptr);
    m_nLastTickerSelection = 0;
    m_fStateTimer = 0.0f;
    // Asked again because the connection may have dropped since SetFirstState looked. In that case
    // the status popup is removed and the ticker filled before the message box opens.
    if (MenuIsNetworkReachable()) {
        StartDownload("and_status.txt", CAppceleratorWrapper::kFileStatus);
        m_eState = STATE_CHECK_ONLINE_STATUS;
        return;
    }
    HideUpdateSlotsPopup();
    SelectTickerTape();
    m_eState = STATE_NO_INTERNET_POPUP_ENTER;
}

void CSceneMenu::OnStateCheckOnlineStatus(float dt) {
    m_fStateTimer += dt;
    if (m_pStatusBar) {
        // The bar follows the clock, not the download: after 0.5 seconds it is a quarter full,
        // after 2 seconds full.
        const float grown = std::min(m_fStateTimer / kStatusBarGrowth, 1.0f);
        m_pStatusBar->setScaleX(grown * kStatusBarFullScale * MobLib::g_fContentScaleX);
    }
    // Even a check that finishes at once is shown for 2 seconds. After that the state ends when
    // the download does, or after 20 seconds.
    if (m_fStateTimer <= kStatusBarGrowth) return;
    if (!DownloadBusy() || m_fStateTimer > kStatusLimit) m_eState = STATE_CHECK_ONLINE_STATUS_EXIT;
}

void CSceneMenu::OnStateCheckOnlineStatusExit(float) {
    // A status check that failed or timed out reads as offline: the fetcher clears the online flag
    // when the check starts and only the status file's "online" line sets it.
    if (g_pAppcelerator && g_pAppcelerator->m_bOnline && !g_pAppcelerator->m_bBusy) {
        // The popup stays open on this path because the update step goes on using its label and
        // bar; only the offline path hides it.
        m_eState = m_eStateIfOnline;
        LoadSaleStarBurst();
    } else {
        HideUpdateSlotsPopup();
        m_eState = m_eStateIfOffline;
    }
    // Both paths end here, since OnStateCheckOnlineStatusEnter emptied the ticker.
    SelectTickerTape();
}

// ---- Update file --------------------------------------------------------------------------------

void CSceneMenu::OnStateCheckForUpdateEnter(float) {
    // Reuses the popup left open by the status check; the label is null if that popup could not be
    // built.
    if (m_pStatusLabel) m_pStatusLabel->setString("UPDATING SLOT MACHINE");
    StartDownload("and_update.txt", CAppceleratorWrapper::kFileUpdate);
    m_eState = STATE_CHECK_FOR_UPDATE;
}

void CSceneMenu::OnStateCheckForUpdate(float) {
    // The fetcher reports percent (0 to 100); the bar is drawn at the fraction done plus a tenth.
    const float percent = g_pAppcelerator ? g_pAppcelerator->GetProgress() : 100.0f;
    // 0 percent draws a tenth of the bar, 50 percent draws 0.6, and from 90 percent on it is full.
    // A negative report counts as 0.
    const float fraction = std::min(std::max(percent, 0.0f) / 100.0f + 0.1f, 1.0f);
    if (m_pStatusBar) m_pStatusBar->setScaleX(fraction * kStatusBarFullScale * MobLib::g_fContentScaleX);
    // This wait has no time limit of its own; it ends when the fetcher clears its busy flag.
    if (!DownloadBusy()) m_eState = STATE_CHECK_FOR_UPDATE_EXIT;
}

void CSceneMenu::OnStateCheckForUpdateExit(float) {
    HideUpdateSlotsPopup();
    if (g_pAppcelerator && g_pAppcelerator->m_bOk) {
        int forcedMajor = 0, forcedMinor = 0, forcedRevision = 0, forcedBuild = -1;
        int optionalMajor = 0, optionalMinor = 0, optionalRevision = 0, optionalBuild = -1;
        g_pAppcelerator->GetMinForcedOSVersion(&forcedMajor, &forcedMinor, &forcedRevision, &forcedBuild);
        g_pAppcelerator->GetMinOptionalOSVersion(&optionalMajor, &optionalMinor, &optionalRevision,
                                                 &optionalBuild);
        const int build = BuildNumber();
        if (MobCompareVersions(g_nOSMajor, g_nOSMinor, g_nOSRevision, forcedMajor, forcedMinor,
                               forcedRevision) >= 0 &&
            build < forcedBuild) {
            ShowNagPopup(MENU_POPUP_FORCED_UPDATE, STATE_NONE);
        } else if (MobCompareVersions(g_nOSMajor, g_nOSMinor, g_nOSRevision, optionalMajor, optionalMinor,
                                      optionalRevision) >= 0 &&
                   build < optionalBuild) {
            ShowNagPopup(MENU_POPUP_OPTIONAL_UPDATE, STATE_SHOW_NEWS_POPUP_ENTER);
        }
        if (build >= forcedBuild) {
            if (StateClockConfirmed()) g_dwCheckForUpdateTime = GetTimeInSeconds();
            if (g_pAppcelerator->m_nDataBuildNum != g_nDataBuildNum) {
                g_nDataBuildNum = g_pAppcelerator->m_nDataBuildNum;
                MobSavePlayerState();
            }
        }
    }
    m_eState = m_bPopupShowing ? STATE_IDLE : STATE_SHOW_NEWS_POPUP_ENTER;
}

// ---- Server time --------------------------------------------------------------------------------

void CSceneMenu::OnStateCheckServerTimeEnter(float) {
    if (!MenuIsNetworkReachable()) {
        // Offline the server's time cannot be confirmed, so the flag is cleared before the network
        // popup takes over.
        g_bServerTimeValid = false;
        m_eState = STATE_SHOW_NETWORK_POPUP_ENTER;
        return;
    }
    DisableAllButtons();
    if (m_pActivityIndicator) {
        m_pActivityIndicator->setRotation(0.0f);
        m_pActivityIndicator->setVisible(true);
    }
    // Zeroed here because it both turns the indicator and measures the time limit.
    m_fIndicatorTimer = 0.0f;
    StartDownload("time.txt", CAppceleratorWrapper::kFileServerTime);
    m_eState = STATE_CHECK_SERVER_TIME;
}

void CSceneMenu::OnStateCheckServerTime(float dt) {
    m_fIndicatorTimer += dt;
    // One full turn per second: after 0.25 seconds the indicator stands at 90 degrees.
    if (m_pActivityIndicator) m_pActivityIndicator->setRotation(360.0f * m_fIndicatorTimer);
    if (!DownloadBusy() || m_fIndicatorTimer > kServerTimeLimit) m_eState = STATE_CHECK_SERVER_TIME_EXIT;
}

void CSceneMenu::OnStateCheckServerTimeExit(float) {
    // The answer, when the clock trusted it, has confirmed the clock (StateClockServerAnswer); a
    // check that failed, timed out or was not trusted leaves it as it was. The coin bonus label
    // shows what the answer makes of it from now on, behind the popups of the chain too.
    if (m_pActivityIndicator) m_pActivityIndicator->setVisible(false);
    g_nBonusCredits = CalculateBonusCoins();
    UpdateBonusCredits();
    SetFirstState();
}

// ---- No internet at the status check ------------------------------------------------------------

void CSceneMenu::OnStateNoInternetPopupEnter(float) {
    CreateMessageBox("", "Turn off Airplane Mode or\nuse Wi-Fi to access Internet");
    m_eState = STATE_NO_INTERNET_POPUP;
}

// The message box's button moves on.
void CSceneMenu::OnStateNoInternetPopup(float) {}

// ---- Store sale ---------------------------------------------------------------------------------

void CSceneMenu::OnStateCheckForStoreSaleEnter(float) {
    m_eState = STATE_CHECK_FOR_STORE_SALE;
}

void CSceneMenu::OnStateCheckForStoreSale(float) {
    // The popup is stamped with the time: it waits for a confirmed clock.
    if (g_eSaleType != 0 && StateClockConfirmed() &&
        StateClockCheckDue(g_dwStoreSalePopupTime, kStoreSalePopupInterval))
        m_eState = STATE_DISPLAY_STORE_SALE_POPUP_ENTER;
    else
        m_eState = STATE_CHECK_FOR_STORE_SALE_EXIT;
}

void CSceneMenu::OnStateCheckForStoreSaleExit(float) {
    m_eState = STATE_CHECK_FOR_PURCHASE_ENTER;
}

void CSceneMenu::OnStateDisplayStoreSalePopupEnter(float) {
    // Stamped when the popup opens, so the interval counts from showing it and not from closing
    // it.
    g_dwStoreSalePopupTime = GetTimeInSeconds();
    ShowNagPopup(MENU_POPUP_COIN_SALE, STATE_DISPLAY_STORE_SALE_POPUP_EXIT);
    // ShowNagPopup does not change the state, so the waiting state is set here. Closing the popup
    // then brings up the exit state passed to it, which leads on to the purchase check.
    m_eState = STATE_DISPLAY_STORE_SALE_POPUP;
}

// Closing the popup moves on.
void CSceneMenu::OnStateDisplayStoreSalePopup(float) {}

void CSceneMenu::OnStateDisplayStoreSalePopupExit(float) {
    m_eState = STATE_CHECK_FOR_STORE_SALE_EXIT;
}

// ---- News ---------------------------------------------------------------------------------------

void CSceneMenu::OnStateShowNewsPopupEnter(float) {
    char picture[256] = "";
    char link[256] = "";
    int number = 0;
    bool hasLink = false;
    bool hasNews = false;
    if (g_pAppcelerator) {
        hasNews = g_pAppcelerator->HasNews(picture, &number);
        if (!hasNews) hasLink = g_pAppcelerator->HasNewsLink(picture, link, &number);
    }
    if ((hasNews || hasLink) && picture[0] && number > g_nLastNewsNum && !m_bPopupShowing) {
        ShowGenericPopup(picture, hasLink ? link : nullptr, false, &CSceneMenu::CloseNewsPopupCallback);
        // A picture that cannot be shown does not use up its number.
        if (m_bPopupShowing) {
            g_nLastNewsNum = number;
            if (StateClockConfirmed()) {
                const unsigned long long now = GetTimeInSeconds();
                g_dwRatePopupTime = Before(now, 79200);
                g_dwSharePopupTime = Before(now, 252000);
            }
            m_eState = STATE_SHOW_NEWS_POPUP;
            return;
        }
    }
    m_eState = STATE_SHOW_NEWS_POPUP_EXIT;
}

// The popup's buttons move on.
void CSceneMenu::OnStateShowNewsPopup(float) {}

void CSceneMenu::OnStateShowNewsPopupExit(float) {
    m_eState = STATE_SHOW_PRESET_SALE_POPUP_ENTER;
}

void CSceneMenu::OnStateShowNewsLinkEnter(float) {
    char picture[256] = "";
    char link[256] = "";
    int number = 0;
    // Asks for the link again because the popup step kept it in a local buffer. m_bPopupShowing is
    // false by now, as CloseNewsPopupCallback hides the popup before it sets this state.
    if (g_pAppcelerator && g_pAppcelerator->HasNewsLink(picture, link, &number) && !m_bPopupShowing) {
        CMobSocial().OpenURL(link);
        m_fStateTimer = 0.0f;
        m_eState = STATE_SHOW_NEWS_LINK;
        return;
    }
    m_eState = STATE_SHOW_NEWS_POPUP_EXIT;
}

// Waits half a second after the link is opened, then rejoins the chain where closing the news
// would have.
void CSceneMenu::OnStateShowNewsLink(float dt) {
    m_fStateTimer += dt;
    if (m_fStateTimer >= kNewsLinkPause) m_eState = STATE_SHOW_NEWS_POPUP_EXIT;
}

// ---- Preset sale --------------------------------------------------------------------------------

void CSceneMenu::OnStateShowPresetSalePopupEnter(float) {
    // Showing the preset sale ends the chain: its return state is STATE_IDLE_ENTER, so the store
    // sale check does not follow. Without a preset sale the chain goes on to that check.
    if (g_pAppcelerator && g_pAppcelerator->GetPresetSale()) {
        ShowNagPopup(MENU_POPUP_PRESET_SALE, STATE_IDLE_ENTER);
        m_eState = STATE_SHOW_PRESET_SALE_POPUP;
        return;
    }
    m_eState = STATE_SHOW_PRESET_SALE_POPUP_EXIT;
}

// Closing the popup returns to IdleEnter.
void CSceneMenu::OnStateShowPresetSalePopup(float) {}

void CSceneMenu::OnStateShowPresetSalePopupExit(float) {
    m_eState = STATE_CHECK_FOR_STORE_SALE_ENTER;
}

// ---- First-time sale ----------------------------------------------------------------------------

void CSceneMenu::OnStateShowFirstTimeSaleEnter(float) {
    // Cleared before the popup opens, so the sale is not offered again until
    // OnStateLoadGameSndWait sets the flag.
    g_bShowFirstTimeSale = false;
    // If the player buys from the popup and the store opens, STATE_EXIT_MENU_WAIT replaces this
    // return state.
    ShowNagPopup(MENU_POPUP_FIRST_TIME_SALE, STATE_SHOW_FIRST_TIME_SALE_EXIT);
    m_eState = STATE_SHOW_FIRST_TIME_SALE;
}

// Closing the popup moves on.
void CSceneMenu::OnStateShowFirstTimeSale(float) {}

// Joins the path that OnStateCheckForPurchaseExit takes without the sale, so the loyalty reward is
// not lost by showing it.
void CSceneMenu::OnStateShowFirstTimeSaleExit(float) {
    m_eRewardType = REWARD_LOYALTY;
    m_eState = STATE_REWARD_BONUS_ENTER;
}

// ---- Error box ----------------------------------------------------------------------------------

void CSceneMenu::OnStateErrorMessageEnter(float) {
    m_pErrorBox = MobAddLoadErrorBox(this);
    m_eState = m_pErrorBox ? STATE_ERROR_MESSAGE : STATE_IDLE_ENTER;
}

void CSceneMenu::OnStateErrorMessage(float) {
    // Checked on each frame; until the flag is set the box stays open and the lobby waits.
    if (!CMobMessageBox::s_bTimeToRemoveScene) return;
    if (m_pErrorBox) m_pErrorBox->removeFromParent(true);
    m_pErrorBox = nullptr;
    m_eState = STATE_IDLE_ENTER;
}

// ---- Network popup and restart ------------------------------------------------------------------

void CSceneMenu::OnStateShowNetworkPopupEnter(float) {
    if (!CreateNetworkPopup()) return;  // tried again next frame
    // Reached only once the popup exists, so the lobby's buttons are not switched off with nothing
    // on screen to press.
    DisableAllButtons();
    m_eState = STATE_SHOW_NETWORK_POPUP;
}

// Its button moves on.
void CSceneMenu::OnStateShowNetworkPopup(float) {}

// The lobby is not resumed after this popup but built anew, which runs its entry checks from the
// start.
void CSceneMenu::OnStateShowNetworkPopupExit(float) {
    DestroyNetworkPopup();
    m_eState = STATE_RESTART_SCENE_ENTER;
}

void CSceneMenu::OnStateRestartSceneEnter(float) {
    eng::Scene* menu = SceneClassFactory(SCENE_MENU);
    if (!menu) {
        // No new lobby could be built, so the chain stops here and does not try again on the next
        // frame.
        m_eState = STATE_NONE;
        return;
    }
    MobFadeToScene(menu, kSceneFade);
    m_eState = STATE_RESTART_SCENE;
}

// Nothing is left to do: the fade is replacing this scene with the new lobby.
void CSceneMenu::OnStateRestartScene(float) {}
