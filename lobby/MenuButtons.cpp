// The lobby's buttons: the six main buttons and the buttons of its popups.
#include <cstdio>
#include <string>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/StateClock.h"
#include "data/store/StoreCatalog.h"
#include "lobby/DailySpin.h"
#include "lobby/Menu.h"
#include "lobby/MenuSettings.h"
#include "moblib/ads/MobAds.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobGameNetwork.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobSocial.h"
#include "platform/engine/Menu.h"
#include "screens/ScreenSettings.h"
#include "screens/Share.h"

namespace {

// Ends in a space because TwitterCallback appends the store page's address directly to it.
constexpr const char* kTwitterText =
    "Torvane Tokens brings casino quality slot machine gaming to your device! ";
constexpr const char* kEmailSubject = "Come play Torvane Tokens";
constexpr const char* kEmailBody =
    "Check out this slot machine game called Torvane Tokens. \n\nIt's fun to play!\n\nDownload it here:\n\n";

// Gives -1 for a null sender and for one that is not a Node, since dynamic_cast yields null in
// both cases. Callbacks that go by tags can therefore be handed any sender.
int TagOf(eng::Ref* pSender) {
    auto* node = dynamic_cast<eng::Node*>(pSender);
    return node ? node->getTag() : -1;
}

void LogShare(const char* kind) {
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Share", "Share", kind);
}

}  // namespace

// Returns false when the factory has no store scene. No transition has started then, and
// BuyButtonCallback leaves the lobby's state alone.
bool CSceneMenu::OpenStore() {
    eng::Scene* store = SceneClassFactory(SCENE_STORE);
    if (!store) return false;
    DoRandomTransition(store, 0.4f, true);
    return true;
}

void CSceneMenu::PlayButtonCallback(eng::Ref*) {
    PlayClick();
    DisableAllButtons();
    // The scene is not changed here: the state handlers unload the music, wait 0.3 seconds and
    // then fade to the machine.
    m_eState = STATE_LOAD_GAME_ENTER;
}

void CSceneMenu::BuyButtonCallback(eng::Ref*) {
    // The lobby is already leaving in this state; a second press would start another transition on
    // top of the first.
    if (m_eState == STATE_EXIT_MENU_WAIT) return;
    PlayClick();
    // Has to come before the state is set below: HideNagPopup writes m_eNagReturnState into
    // m_eState and would overwrite STATE_EXIT_MENU_WAIT. If the store cannot be opened, the lobby
    // carries on from that return state.
    if (m_eNagPopup != MENU_POPUP_NONE) HideNagPopup();
    // A program built without the store keeps the lobby as it is.
    if (OpenStore()) m_eState = STATE_EXIT_MENU_WAIT;
}

void CSceneMenu::OptionsButtonCallback(eng::Ref*) {
    PlayClick();
    if (eng::Scene* options = SceneClassFactory(SCENE_OPTIONS)) DoRandomTransition(options, 0.4f, true);
}

void CSceneMenu::ShareButtonCallback(eng::Ref*) {
    PlayClick();
    MobFadeToScene(CSceneShare::scene(), 1.0f);
}

void CSceneMenu::GamecenterCallback(eng::Ref*) {
    if (!m_pGameNetwork) return;
    // A press while logged out only starts the login; showing the network takes another press once
    // logged in.
    if (m_pGameNetwork->IsLoggedIn())
        m_pGameNetwork->ShowGameNetwork();
    else
        m_pGameNetwork->Login();
}

void CSceneMenu::MoreGamesCallback(eng::Ref*) {
    PlayClick();
    if (!MenuIsNetworkReachable()) {
        // Closing the network popup restarts the lobby scene, so the press is not resumed
        // afterwards.
        m_eState = STATE_SHOW_NETWORK_POPUP_ENTER;
        return;
    }
    DoRandomTransition(CSceneDailySpin::scene(), 0.4f, true);
}

void CSceneMenu::CoinBonusCallback(eng::Ref*) {
    // Outside STATE_IDLE a chain of checks or a popup may own m_eState, and the state changes
    // below would break into it.
    if (m_eState != STATE_IDLE) return;
    if (!MenuIsNetworkReachable()) {
        m_eState = STATE_SHOW_NETWORK_POPUP_ENTER;
        return;
    }
    // The bonus is measured by the server's time: nothing is paid from a clock it has not confirmed.
    if (m_bCollectingCoinBonus || !StateClockConfirmed()) return;
    m_bCollectingCoinBonus = true;
    if (m_pCoinBonusButton) m_pCoinBonusButton->setEnabled(false);
    PlayClick();
    // Copied first because g_nBonusCredits is zeroed further down, while the credit and the save
    // threshold both need the amount.
    const unsigned long long amount = g_nBonusCredits;
    MoneyCredit(MONEY_COIN_BONUS, amount);
    g_dwBonusCreditTime = GetTimeInSeconds();
    // The threshold is exclusive: a bonus of 10000 does not trigger a save here, 10001 does. The
    // credit and the new collection time are set before the save.
    if (amount > 10000) MobSavePlayerState();
    g_nBonusCredits = 0;
    // Both updates follow the zeroing, so they work from the credited balance and an emptied
    // bonus.
    UpdateCreditsAvailable();
    UpdateBonusCredits();
    m_bCollectingCoinBonus = false;
    if (!m_bPopupShowing) m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}

// Leaves the popup up and the state unchanged, so a forced update still blocks the lobby when the
// player comes back from the store page.
void CSceneMenu::UpdateButtonCallback(eng::Ref*) {
    CMobSocial().OpenURL(StorePageUrl().c_str());
}

void CSceneMenu::SelfPromoButtonCallback(eng::Ref* pSender) {
    PlayButtonSound();
    // Button tags count from 1 and the ads from 0: tag 1 launches ad 0.
    LaunchSelfPromoAd(TagOf(pSender) - 1);
}

void CSceneMenu::ClosePopupCallback(eng::Ref*) {
    PlayButtonSound();
    HideNagPopup();
}

void CSceneMenu::PopupRateCallback(eng::Ref*) {
    PlayButtonSound();
    HideNagPopup();
    if (g_pAnalytics) g_pAnalytics->logEvent("Rate_App");
    CMobSocial().OpenURL(StorePageUrl().c_str());
}

void CSceneMenu::PopupBuyCallback(eng::Ref* pSender) {
    HideNagPopup();
    // Set before BuyButtonCallback, which builds the store scene. The popup is already hidden by
    // then, so BuyButtonCallback does not hide it a second time.
    g_eStoreSectionStart = 1;
    BuyButtonCallback(pSender);
}

void CSceneMenu::PopupFirstTimeSaleCoinsBuyCallback(eng::Ref* pSender) {
    HideNagPopup();
    g_eStoreSectionStart = 3;
    BuyButtonCallback(pSender);
}

void CSceneMenu::CloseNewsPopupCallback(eng::Ref* pSender) {
    const int tag = TagOf(pSender);
    // The news popup's two buttons share this callback; a sender with another tag, or none,
    // changes nothing.
    if (tag != kTagGo && tag != kTagClose) return;
    PlayButtonSound();
    HideGenericPopup();
    // Must follow HideGenericPopup, which sets STATE_IDLE_ENTER; the other way round the news link
    // and the rest of the chain would be skipped.
    m_eState = tag == kTagGo ? STATE_SHOW_NEWS_LINK_ENTER : STATE_SHOW_NEWS_POPUP_EXIT;
}

// Closes at most one popup per call and returns true if it did; false leaves the key to the
// caller. Each branch takes the same way out as that popup's own close button, so the chain of
// states goes on as after a press.
bool CSceneMenu::CloseShownPopup() {
    if (m_eState == STATE_SHOW_NEWS_POPUP && m_pPopupContainer) {
        PlayButtonSound();
        HideGenericPopup();
        m_eState = STATE_SHOW_NEWS_POPUP_EXIT;
        return true;
    }
    // The forced update cannot be closed: the key leaves the game as from the bare lobby.
    if (m_eNagPopup != MENU_POPUP_NONE) {
        if (m_eNagPopup == MENU_POPUP_FORCED_UPDATE) return false;
        ClosePopupCallback(nullptr);
        return true;
    }
    if (m_eState == STATE_SHOW_NETWORK_POPUP && m_pNetworkPopup) {
        PlayButtonSound();
        // Set directly because CloseNetworkPopupCallback goes by the sender's tag, and a key press
        // has no sender. The exit state removes the popup and restarts the lobby.
        m_eState = STATE_SHOW_NETWORK_POPUP_EXIT;
        return true;
    }
    if (m_pRewardPopup && (m_eState == STATE_REWARD_BONUS_WAIT || m_eState == STATE_REWARD_BONUS_AWARD)) {
        CloseRewardBonusCallback(nullptr);
        return true;
    }
    if (m_pMessageBox) {
        MessageBoxButtonCallback(nullptr);
        return true;
    }
    return false;
}

// Changes the state without touching the popup's nodes; the state handlers carry on from there.
void CSceneMenu::CloseRewardBonusCallback(eng::Ref*) {
    PlayButtonSound();
    m_eState = STATE_REWARD_BONUS_EXIT;
}

void CSceneMenu::CollectRewardBonusCallback(eng::Ref*) {
    PlayButtonSound();
    m_eState = STATE_REWARD_BONUS_AWARD_ENTER;
}

// The game shows no interstitials; no button calls this.
void CSceneMenu::InterstitialAbortCallback(eng::Ref*) {}

void CSceneMenu::CloseNetworkPopupCallback(eng::Ref* pSender) {
    if (TagOf(pSender) != kTagClose) return;
    PlayButtonSound();
    m_eState = STATE_SHOW_NETWORK_POPUP_EXIT;
}

void CSceneMenu::FacebookCallback(eng::Ref*) {
    PlayClick();
    if (m_eNagPopup != MENU_POPUP_NONE) HideNagPopup();
    LogShare("Facebook");
    // Kept in a named string so that the pointer from c_str() stays valid throughout the call
    // below.
    const std::string request = "app_id=" + MobScreenSetting(ScreenSettingKeys::kFacebookAppId) +
                                "&redirect_uri=" + StorePageUrl() +
                                "&link=" + MobScreenSetting(ScreenSettingKeys::kProductsPage) +
                                "&picture=" + MobScreenSetting(ScreenSettingKeys::kScreenshot) +
                                "&name=" + g_szShareName + "&description=" + g_szShareDescription;
    CMobSocial().SendFacebook(request.c_str());
}

void CSceneMenu::TwitterCallback(eng::Ref*) {
    PlayClick();
    if (m_eNagPopup != MENU_POPUP_NONE) HideNagPopup();
    LogShare("Twitter");
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // is valid during the call but not after it.
    CMobSocial().SendTwitter((std::string(kTwitterText) + StorePageUrl()).c_str());
}

void CSceneMenu::EmailCallback(eng::Ref*) {
    PlayClick();
    if (m_eNagPopup != MENU_POPUP_NONE) HideNagPopup();
    LogShare("Email");
    CMobSocial().SendEmail(kEmailSubject, (std::string(kEmailBody) + StorePageUrl()).c_str(), "");
}
