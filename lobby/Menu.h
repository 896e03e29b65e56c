// The lobby: the main menu every other screen returns to. On entry it runs a chain of checks (server
// time, status, update, news, preset sale, store sale, purchase result, first-time sale, reward
// bonus), each a state of its own, then idles with the lobby's timers: the coin bonus, the countdown
// to the next daily spin, the day roll-over with its streak and timed sale, the free-play timer, the
// help bubbles and the nag popups.
//
// The class is split by concern: Menu.cpp (creation, layout, frame, state table), MenuStartup.cpp
// (the start-up chain), MenuButtons.cpp (button callbacks), MenuPopups.cpp (nag, news, message and
// network popups), MenuBonuses.cpp (day roll-over, reward, coin bonus, countdown, help bubbles,
// ticker, nag schedule) and SelfPromo.cpp (the self-promotion popup).
#pragma once

#include <cstdint>
#include <string>

#include "app/flow/SceneLayer.h"

// The header only needs these as pointers, so naming the types is enough and the files that use
// the menu don't have to include their headers.
class CMobButton;
class CMobGameNetwork;
class CMobMenu;
class CMobMessageBox;
class CMobShadowLabelBMFont;
class CMobSound;
class CMobSprite;
class CMobTickerTape;
namespace eng {
// Held through a RefPtr in the class; Menu.cpp includes the engine's action header, where the
// reference is taken and released.
class Action;
class Menu;
class MenuItem;
class Node;
class Ref;
class Scene;
}  // namespace eng

// The nag popups.
enum eMenuPopup : int {
    // Below the real values because 0 is already the rate popup. It is the starting value of
    // m_eNagPopup.
    MENU_POPUP_NONE = -1,
    MENU_POPUP_RATE = 0,
    MENU_POPUP_SHARE = 1,
    MENU_POPUP_STORE = 2,
    MENU_POPUP_FORCED_UPDATE = 3,
    MENU_POPUP_OPTIONAL_UPDATE = 4,
    MENU_POPUP_COIN_SALE = 5,
    MENU_POPUP_FIRST_TIME_SALE = 6,
    MENU_POPUP_PRESET_SALE = 7,
    MENU_POPUP_SELF_PROMO = 8,
};

// The text of the rate popup under "What's New in Version ...".
extern const char* g_pWhatsNewText;

namespace menu_states {
enum eMenuState : int {
    STATE_NONE = 0,
    STATE_IDLE_ENTER = 1,
    STATE_IDLE = 2,
    STATE_SHOW_REWARD_ENTER = 3,
    STATE_SHOW_REWARD = 4,
    STATE_SHOW_INTERSTITIAL_ENTER = 5,
    STATE_SHOW_INTERSTITIAL = 6,
    STATE_LOAD_GAME_ENTER = 7,
    STATE_LOAD_GAME = 8,
    STATE_LOAD_GAME_SND_WAIT = 9,
    STATE_CHECK_FOR_PURCHASE_ENTER = 10,
    STATE_CHECK_FOR_PURCHASE_EXIT = 11,
    STATE_DISPLAY_PURCHASE_MESSAGE_ENTER = 12,
    STATE_DISPLAY_PURCHASE_MESSAGE = 13,
    STATE_DISPLAY_PURCHASE_MESSAGE_EXIT = 14,
    STATE_CHECK_ONLINE_STATUS_ENTER = 15,
    STATE_CHECK_ONLINE_STATUS = 16,
    STATE_CHECK_ONLINE_STATUS_EXIT = 17,
    STATE_CHECK_FOR_UPDATE_ENTER = 18,
    STATE_CHECK_FOR_UPDATE = 19,
    STATE_CHECK_FOR_UPDATE_EXIT = 20,
    STATE_CHECK_SERVER_TIME_ENTER = 21,
    STATE_CHECK_SERVER_TIME = 22,
    STATE_CHECK_SERVER_TIME_EXIT = 23,
    STATE_NOT_ONLINE_POPUP_ENTER = 24,
    STATE_NOT_ONLINE_POPUP = 25,
    STATE_NOT_ONLINE_POPUP_EXIT = 26,
    STATE_NO_INTERNET_POPUP_ENTER = 27,
    STATE_NO_INTERNET_POPUP = 28,
    STATE_NO_INTERNET_POPUP_EXIT = 29,
    STATE_CHECK_FOR_STORE_SALE_ENTER = 30,
    STATE_CHECK_FOR_STORE_SALE = 31,
    STATE_CHECK_FOR_STORE_SALE_EXIT = 32,
    STATE_DISPLAY_STORE_SALE_POPUP_ENTER = 33,
    STATE_DISPLAY_STORE_SALE_POPUP = 34,
    STATE_DISPLAY_STORE_SALE_POPUP_EXIT = 35,
    STATE_SHOW_NEWS_POPUP_ENTER = 36,
    STATE_SHOW_NEWS_POPUP = 37,
    STATE_SHOW_NEWS_POPUP_EXIT = 38,
    STATE_SHOW_NEWS_LINK_ENTER = 39,
    STATE_SHOW_NEWS_LINK = 40,
    STATE_SHOW_PRESET_SALE_POPUP_ENTER = 41,
    STATE_SHOW_PRESET_SALE_POPUP = 42,
    STATE_SHOW_PRESET_SALE_POPUP_EXIT = 43,
    STATE_SHOW_FIRST_TIME_SALE_ENTER = 44,
    STATE_SHOW_FIRST_TIME_SALE = 45,
    STATE_SHOW_FIRST_TIME_SALE_EXIT = 46,
    STATE_REWARD_BONUS_ENTER = 47,
    STATE_REWARD_BONUS_WAIT = 48,
    STATE_REWARD_BONUS_AWARD_ENTER = 49,
    STATE_REWARD_BONUS_AWARD = 50,
    STATE_REWARD_BONUS_EXIT = 51,
    STATE_ERROR_MESSAGE_ENTER = 52,
    STATE_ERROR_MESSAGE = 53,
    STATE_SHOW_NETWORK_POPUP_ENTER = 54,
    STATE_SHOW_NETWORK_POPUP = 55,
    STATE_SHOW_NETWORK_POPUP_EXIT = 56,
    STATE_RESTART_SCENE_ENTER = 57,
    STATE_RESTART_SCENE = 58,
    STATE_EXIT_MENU_WAIT = 59,
    NUM_MENU_STATES,
};
}  // namespace menu_states

class CSceneMenu : public CStateScreen<CSceneMenu, menu_states::eMenuState> {
public:
    using eMenuState = menu_states::eMenuState;
    using enum menu_states::eMenuState;

    // Reward popups OnStateRewardBonusEnter may show.
    enum eRewardType : int {
        // No popup to show. The values aren't consecutive, 2 is not used, so don't loop over them
        // or use them as an index.
        REWARD_NONE = 0,
        REWARD_LOYALTY = 1,
        REWARD_CONSECUTIVE_DAY = 3,
        REWARD_OFFER_WALL = 4,
    };

    // Tags of the popups' buttons.
    static constexpr int kTagGo = 100;
    static constexpr int kTagClose = 101;
    // Tags of the five streak wedges: 555 for the first day.
    static constexpr int kWedgeTagBase = 555;
    static constexpr int kNumWedges = 5;
    // What the coin bonus and the next-bonus countdown say while the server's time is not confirmed.
    static constexpr const char* kWaitingForTimeText = "Waiting for server time";
    static constexpr const char* kWaitingForTimeLines = "Waiting\nfor\nserver";

    // The lobby's scene (an engine scene holding one new menu).
    static eng::Scene* scene();

    CSceneMenu();
    ~CSceneMenu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    void onBackKey() override;

    const char* GetSceneClassName() const override { return "CSceneMenu"; }

    // ---- Button callbacks ------------------------------------------------------------------------
    void PlayButtonCallback(eng::Ref* pSender);
    void BuyButtonCallback(eng::Ref* pSender);
    void OptionsButtonCallback(eng::Ref* pSender);
    void ShareButtonCallback(eng::Ref* pSender);
    void GamecenterCallback(eng::Ref* pSender);
    void MoreGamesCallback(eng::Ref* pSender);
    void CoinBonusCallback(eng::Ref* pSender);
    void UpdateButtonCallback(eng::Ref* pSender);
    void SelfPromoButtonCallback(eng::Ref* pSender);
    void ClosePopupCallback(eng::Ref* pSender);
    void PopupRateCallback(eng::Ref* pSender);
    void PopupBuyCallback(eng::Ref* pSender);
    void PopupFirstTimeSaleCoinsBuyCallback(eng::Ref* pSender);
    void CloseNewsPopupCallback(eng::Ref* pSender);
    void CloseRewardBonusCallback(eng::Ref* pSender);
    void CollectRewardBonusCallback(eng::Ref* pSender);
    void InterstitialAbortCallback(eng::Ref* pSender);
    void CloseNetworkPopupCallback(eng::Ref* pSender);
    void FacebookCallback(eng::Ref* pSender);
    void TwitterCallback(eng::Ref* pSender);
    void EmailCallback(eng::Ref* pSender);

    // ---- State handlers, one per state ---------------------------------------------------------------
    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateShowRewardEnter(float dt);
    void OnStateShowReward(float dt);
    void OnStateShowInterstitialEnter(float dt);
    void OnStateShowInterstitial(float dt);
    void OnStateLoadGameEnter(float dt);
    void OnStateLoadGame(float dt);
    void OnStateLoadGameSndWait(float dt);
    void OnStateCheckForPurchaseEnter(float dt);
    void OnStateCheckForPurchaseExit(float dt);
    void OnStateDisplayPurchaseMessageEnter(float dt);
    void OnStateDisplayPurchaseMessage(float dt);
    void OnStateDisplayPurchaseMessageExit(float dt);
    void OnStateCheckOnlineStatusEnter(float dt);
    void OnStateCheckOnlineStatus(float dt);
    void OnStateCheckOnlineStatusExit(float dt);
    void OnStateCheckForUpdateEnter(float dt);
    void OnStateCheckForUpdate(float dt);
    void OnStateCheckForUpdateExit(float dt);
    void OnStateCheckServerTimeEnter(float dt);
    void OnStateCheckServerTime(float dt);
    void OnStateCheckServerTimeExit(float dt);
    void OnStateNotOnlinePopupEnter(float dt);
    void OnStateNotOnlinePopup(float dt);
    void OnStateNotOnlinePopupExit(float dt);
    void OnStateNoInternetPopupEnter(float dt);
    void OnStateNoInternetPopup(float dt);
    void OnStateNoInternetPopupExit(float dt);
    void OnStateCheckForStoreSaleEnter(float dt);
    void OnStateCheckForStoreSale(float dt);
    void OnStateCheckForStoreSaleExit(float dt);
    void OnStateDisplayStoreSalePopupEnter(float dt);
    void OnStateDisplayStoreSalePopup(float dt);
    void OnStateDisplayStoreSalePopupExit(float dt);
    void OnStateShowNewsPopupEnter(float dt);
    void OnStateShowNewsPopup(float dt);
    void OnStateShowNewsPopupExit(float dt);
    void OnStateShowNewsLinkEnter(float dt);
    void OnStateShowNewsLink(float dt);
    void OnStateShowPresetSalePopupEnter(float dt);
    void OnStateShowPresetSalePopup(float dt);
    void OnStateShowPresetSalePopupExit(float dt);
    void OnStateShowFirstTimeSaleEnter(float dt);
    void OnStateShowFirstTimeSale(float dt);
    void OnStateShowFirstTimeSaleExit(float dt);
    void OnStateRewardBonusEnter(float dt);
    void OnStateRewardBonusWait(float dt);
    void OnStateRewardBonusAwardEnter(float dt);
    void OnStateRewardBonusAward(float dt);
    void OnStateRewardBonusExit(float dt);
    void OnStateErrorMessageEnter(float dt);
    void OnStateErrorMessage(float dt);
    void OnStateShowNetworkPopupEnter(float dt);
    void OnStateShowNetworkPopup(float dt);
    void OnStateShowNetworkPopupExit(float dt);
    void OnStateRestartSceneEnter(float dt);
    void OnStateRestartScene(float dt);
    void ShowHelpPopup(int nIndex);
    void HideHelpPopup();
    bool CreateNetworkPopup();
    void DestroyNetworkPopup();
    void OnStateExitMenuWait(float dt);

    // ---- Other operations ------------------------------------------------------------------------
    void SetFirstState();
    void UpdateCreditsAvailable();
    void UpdateBonusCredits();
    void UpdateLevel();
    void UpdateExperience();
    void EnableAllButtons();
    void DisableAllButtons();
    void CreateMessageBox(const char* pszTitle, const char* pszText);
    void ShowGenericPopup(const char* pszImage, const char* pszLink, bool bScaleContent,
                          void (CSceneMenu::*pfnCallback)(eng::Ref*));
    void HideGenericPopup();
    // Closes the popup on screen as its close button would (the back key); false when none is open.
    // A forced update popup cannot be closed (false).
    bool CloseShownPopup();
    void ShowUpdateSlotsPopup();
    void HideUpdateSlotsPopup();
    void LoadSaleStarBurst();
    void ShowNagPopup(eMenuPopup ePopup, eMenuState eReturnState);
    void HideNagPopup();
    void SelectTickerTape();
    void UpdateTimedSale();
    void UpdateNextSpinTime(float dt);
    void CreateRewardPopup();
    void DestroyRewardPopup();

    // ---- What tests and tools look at ----------------------------------------------------------------
    int GetRewardType() const { return m_eRewardType; }
    eMenuPopup GetNagPopup() const { return m_eNagPopup; }
    int GetNagReturnState() const { return m_eNagReturnState; }
    bool IsPopupShowing() const { return m_bPopupShowing; }
    bool AreButtonsEnabled() const { return m_bButtonsEnabled; }
    bool IsHelpPopupShowing() const { return m_bHelpPopupShowing; }
    int GetHelpPopupIndex() const { return m_nHelpPopupIndex; }
    unsigned long long GetTransferStep() const { return m_nTransferStep; }
    int GetTickerSelection() const { return m_nLastTickerSelection; }
    eng::Menu* GetMainMenu() const { return m_pMainMenu; }
    eng::MenuItem* GetDailyBonusButton() const { return m_pDailyBonusButton; }
    eng::MenuItem* GetCoinBonusButton() const { return m_pCoinBonusButton; }
    CMobShadowLabelBMFont* GetCreditsLabel() const { return m_pCreditsLabel; }
    CMobShadowLabelBMFont* GetLevelLabel() const { return m_pLevelLabel; }
    CMobShadowLabelBMFont* GetExperienceLabel() const { return m_pExperienceLabel; }
    CMobShadowLabelBMFont* GetBonusCreditsLabel() const { return m_pBonusCreditsLabel; }
    CMobShadowLabelBMFont* GetNextBonusLabel() const { return m_pNextBonusLabel; }
    CMobShadowLabelBMFont* GetTimedSaleLabel() const { return m_pTimedSaleLabel; }
    CMobSprite* GetTimedSaleBackground() const { return m_pTimedSaleBackground; }
    CMobSprite* GetExperienceBar() const { return m_pExperienceBar; }
    CMobSprite* GetSaleStarBurst() const { return m_pSaleStarBurst; }
    CMobSprite* GetFreePlayStarBurst() const { return m_pFreePlayStarBurst; }
    CMobSprite* GetActivityIndicator() const { return m_pActivityIndicator; }
    CMobSprite* GetStreakWheel() const { return m_pStreakWheel; }
    eng::Node* GetWedge(int nDay) const;  // 1..5
    CMobTickerTape* GetTickerTape() const { return m_pTickerTape; }
    eng::Node* GetPopupContainer() const { return m_pPopupContainer; }
    eng::Menu* GetPopupMenu() const { return m_pPopupMenu; }
    CMobShadowLabelBMFont* GetStatusLabel() const { return m_pStatusLabel; }
    CMobSprite* GetStatusBar() const { return m_pStatusBar; }
    eng::Node* GetMessageBox() const { return m_pMessageBox; }
    eng::Node* GetNetworkPopup() const { return m_pNetworkPopup; }
    CMobMessageBox* GetErrorBox() const { return m_pErrorBox; }
    eng::Node* GetRewardPopup() const { return m_pRewardPopup; }
    CMobShadowLabelBMFont* GetRewardTitleLabel() const { return m_pRewardTitle; }
    CMobShadowLabelBMFont* GetRewardTextLabel() const { return m_pRewardText; }
    CMobShadowLabelBMFont* GetRewardAmountLabel() const { return m_pRewardAmount; }
    CMobButton* GetRewardCollectButton() const { return m_pRewardCollect; }
    CMobButton* GetRewardExitButton() const { return m_pRewardExit; }
    eng::Node* GetHelpBubble() const { return m_pHelpBubble; }
    int GetSelfPromoRow() const { return m_nSelfPromoRow; }

    // The store page of this game, with its package id as the id query key.
    static std::string StorePageUrl();

private:
    friend CStateScreen;
    using StateTable = SceneStateTable<CSceneMenu, eMenuState, STATE_NONE, NUM_MENU_STATES>;
    // One row per state: its value, its name for GetSceneStateName, its handler, and the states
    // that handler may move to. Rows such as STATE_SHOW_NEWS_POPUP list none, because a button
    // callback leaves them. It is defined constexpr in Menu.cpp, which lets init check it while
    // compiling.
    static const StateTable s_States;

    // Layout (Menu.cpp).
    bool BuildLayout();
    CMobButton* CreateMainButton(const char* pszName, void (CSceneMenu::*pfn)(eng::Ref*));
    CMobButton* CreateMachineButton();
    // Popups (MenuPopups.cpp).
    eng::Node* CreatePopupBase(int nAlpha);
    eng::Menu* AddPopupMenu(eng::Node* pContainer);
    CMobButton* AddPopupButton(eng::Menu* pMenu, const char* pszUp, const char* pszDown, int x, int y,
                               void (CSceneMenu::*pfn)(eng::Ref*), float fScale = 1.0f);
    void BuildNagPopupContents(eMenuPopup ePopup, eng::Node* pContainer, eng::Menu* pMenu);
    void RemovePopup();
    void MessageBoxButtonCallback(eng::Ref* pSender);
    void RemoveMessageBox();
    // Bonuses (MenuBonuses.cpp).
    void ShowWedges(int nCount);
    void RefreshCoinBonus();
    void UpdateHelpBubbles(float dt);
    void UpdateNagSchedule();
    // Asks the time service again while the clock is not confirmed (after a return from the
    // background, or a check that failed) and refreshes the bonuses as soon as it answers.
    void UpdateServerTimeCheck(float dt);
    bool CreditReward(unsigned long long amount);
    // Self-promotion (SelfPromo.cpp).
    void BuildSelfPromoContents(eng::Node* pContainer, eng::Menu* pMenu);
    void UnloadSelfPromoFrames();
    // Shared.
    void PlayClick();
    // The store through the scene factory and a random transition; false when it cannot be built.
    bool OpenStore();

    int m_eRewardType = REWARD_NONE;
    eMenuState m_eStateIfOnline = STATE_CHECK_FOR_UPDATE_ENTER;
    eMenuState m_eStateIfOffline = STATE_CHECK_FOR_PURCHASE_ENTER;
    eMenuPopup m_eNagPopup = MENU_POPUP_NONE;
    eMenuState m_eNagReturnState = STATE_IDLE_ENTER;
    bool m_bPopupShowing = false;
    // Starts true, as the menu's items are usable until DisableAllButtons runs.
    bool m_bButtonsEnabled = true;
    bool m_bCollectingCoinBonus = false;
    bool m_bHelpPopupShowing = false;
    // -1 stands for no bubble, since 0 is a valid one.
    int m_nHelpPopupIndex = -1;
    unsigned long long m_nTransferStep = 0;
    int m_eRewardSource = 0;  // eMoneySource of the reward on show
    // -1 stands for no row, since 0 would be the first.
    int m_nSelfPromoRow = -1;
    bool m_bSelfPromoFramesLoaded = false;

    float m_fStateTimer = 0.0f;
    unsigned m_nProbedReturn = 0;  // the return to the foreground whose network probe answered
    float m_fBonusTimer = 0.0f;
    float m_fNagTimer = 0.0f;
    float m_fSpinTimer = 0.0f;
    float m_fIndicatorTimer = 0.0f;
    float m_fHelpTimer0 = 0.0f;  // bubble 0, the full coin bonus
    float m_fHelpTimer1 = 0.0f;  // bubble 1, the daily bonus
    float m_fTimeRetryTimer = 0.0f;
    bool m_bTimeCheckRunning = false;     // a time check of the idle lobby is on its way
    unsigned m_nTimeAskedReturn = 0;      // the return to the foreground the time was last asked for
    bool m_bBonusShownConfirmed = false;  // the coin bonus label was written with a confirmed clock

    // Children of the layer (or of its popups); null when not built.
    eng::Menu* m_pMainMenu = nullptr;
    // Held as a menu item, which is enough to switch it on and off, although a CMobButton is
    // created.
    eng::MenuItem* m_pDailyBonusButton = nullptr;
    eng::MenuItem* m_pCoinBonusButton = nullptr;
    CMobShadowLabelBMFont* m_pCreditsLabel = nullptr;
    CMobShadowLabelBMFont* m_pLevelLabel = nullptr;
    CMobShadowLabelBMFont* m_pExperienceLabel = nullptr;
    CMobShadowLabelBMFont* m_pBonusCreditsLabel = nullptr;
    CMobShadowLabelBMFont* m_pNextBonusLabel = nullptr;
    CMobSprite* m_pExperienceBar = nullptr;
    CMobSprite* m_pTimedSaleBackground = nullptr;
    CMobShadowLabelBMFont* m_pTimedSaleLabel = nullptr;
    // Null whenever the sale type isn't 1, 2 or 3, also with the layout complete.
    CMobSprite* m_pSaleStarBurst = nullptr;
    // A counted reference to the burst's endless pulse, reset before a new burst is built and in
    // onExit.
    eng::RefPtr<eng::Action> m_pSaleStarBurstAction;
    CMobSprite* m_pFreePlayStarBurst = nullptr;
    CMobSprite* m_pActivityIndicator = nullptr;
    CMobSprite* m_pStreakWheel = nullptr;
    // Handed to the ticker tape when that is created, so it must outlive the tape.
    CMobShadowLabelBMFont* m_pTickerLabel = nullptr;
    CMobTickerTape* m_pTickerTape = nullptr;  // owned
    eng::Node* m_pPopupContainer = nullptr;
    eng::Menu* m_pPopupMenu = nullptr;
    CMobShadowLabelBMFont* m_pStatusLabel = nullptr;
    CMobSprite* m_pStatusBar = nullptr;
    eng::Node* m_pStatusPopup = nullptr;
    eng::Node* m_pMessageBox = nullptr;
    eng::Node* m_pNetworkPopup = nullptr;
    CMobMessageBox* m_pErrorBox = nullptr;
    eng::Node* m_pRewardPopup = nullptr;
    CMobShadowLabelBMFont* m_pRewardTitle = nullptr;
    CMobShadowLabelBMFont* m_pRewardText = nullptr;
    CMobShadowLabelBMFont* m_pRewardAmount = nullptr;
    CMobButton* m_pRewardCollect = nullptr;
    CMobButton* m_pRewardExit = nullptr;
    eng::Node* m_pHelpBubble = nullptr;
    // Null when it couldn't be created, which the play function tests for.
    CMobSound* m_pClickSound = nullptr;         // from the sound manager, entering to leaving
    // Made in init and deleted in the destructor, so a login lasts from one visit to the next.
    CMobGameNetwork* m_pGameNetwork = nullptr;  // owned
    // Not reset by onExit, so a menu entered again still has the last selection.
    int m_nLastTickerSelection = -1;
    std::string m_szTimedSaleText;
};
