// The store: coins, boosters and the special sale, bought through the host's billing. The scene asks
// the host for the products and their prices, lets the player pick an item in a section and starts
// the purchase; the coins arrive when the host has consumed it (the application credits them).
#pragma once

#include <string>

#include "app/flow/Generic.h"

class CMobButton;
class CMobRadioMenu;
class CMobShadowLabelBMFont;
class CMobSound;
class CMobSprite;
namespace eng {
class Menu;
class Node;
class Scene;
class Touch;
}  // namespace eng

namespace store_states {
enum eState : int {
    STATE_IDLE_ENTER = 0,
    STATE_IDLE,
    STATE_START_IAP_SERVER_ENTER,
    STATE_START_IAP_SERVER_WAIT,
    STATE_START_IAP_SERVER_EXIT,
    STATE_INIT_ENTER,
    STATE_INIT_WAIT,
    STATE_MAIN_MENU_ENTER,
    STATE_MAIN_MENU,
    STATE_COINS_MENU_ENTER,
    STATE_COINS_MENU,
    STATE_BOOSTER_MENU_ENTER,
    STATE_BOOSTER_MENU,
    STATE_BUY_PRODUCT_ENTER,
    STATE_BUY_PRODUCT_WAIT,
    STATE_BUY_PRODUCT_COMPLETED,
    STATE_BUY_PRODUCT_EXIT,
    STATE_DISPLAY_STORE_UNAVAILABLE_ERROR,
    STATE_DISPLAY_RESTRICTED_ERROR,
    STATE_DISPLAY_COMM_ERROR,
    STATE_DISPLAY_MESSAGE_WAIT,
    STATE_EXIT_STORE_ENTER,
    STATE_EXIT_STORE_WAIT,
    STATE_CHECK_ONLINE_STATUS_ENTER,
    STATE_CHECK_ONLINE_STATUS_WAIT,
    STATE_CHECK_ONLINE_STATUS_EXIT,
    STATE_CHECK_INTERNET_STATUS,
    STATE_SPECIAL_SALE_COINS_MENU_ENTER,
    STATE_SPECIAL_SALE_COINS_MENU,
    STATE_LAST_CHANCE_ENTER,
    STATE_LAST_CHANCE,
    NUM_STORE_STATES,
};
}  // namespace store_states

class CSceneStore : public CStateScreen<CSceneStore, store_states::eState, CSceneGeneric> {
public:
    using eState = store_states::eState;
    using enum store_states::eState;

    // Seconds the billing service may take to connect, and the product list to arrive.
    static constexpr unsigned long long kBillingTimeout = 10;
    static constexpr unsigned long long kProductListTimeout = 20;
    // The last-chance offer waits more than this many seconds between two showings.
    static constexpr unsigned long long kLastChanceInterval = 4;
    // The buy button's pause before the purchase is sent.
    static constexpr float kBuyDelay = 0.2f;
    // Tags of the radio items and of the sale bursts beside them (plus the item's index).
    static constexpr int kItemTagBase = 1;
    static constexpr int kBurstTagBase = 101;
    // The special sale's bursts, small enough to leave the rows' coins clear.
    static constexpr float kSpecialSaleBurstScale = 0.45f;

    CSceneStore();
    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    void onBackKey() override;
    // The generic exit button leaves through ExitStoreEnter as well, so every way out saves.
    void onMenuButtonCallback(eng::Ref* pSender) override;
    // The scene is a touch target that claims nothing.
    bool onTouchBegan(eng::Touch* pTouch) override;

    const char* GetSceneClassName() const override { return "CSceneStore"; }

    // An item of the radio menu: selects it.
    void ButtonCallback(eng::Ref* pSender);
    void BuyButtonCallback(eng::Ref* pSender);

    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateStartIAPServerEnter(float dt);
    void OnStateStartIAPServerWait(float dt);
    void OnStateStartIAPServerExit(float dt);
    void OnStateInitEnter(float dt);
    void OnStateInitWait(float dt);
    void OnStateMainMenuEnter(float dt);
    void OnStateMainMenu(float dt);
    void OnStateCoinsMenuEnter(float dt);
    void OnStateCoinsMenu(float dt);
    void OnStateBoosterMenuEnter(float dt);
    void OnStateBoosterMenu(float dt);
    void OnStateBuyProductEnter(float dt);
    void OnStateBuyProductWait(float dt);
    void OnStateBuyProductCompleted(float dt);
    void OnStateBuyProductExit(float dt);
    void OnStateDisplayStoreUnavailableError(float dt);
    void OnStateDisplayRestrictedError(float dt);
    void OnStateDisplayCommError(float dt);
    void OnStateDisplayMessageWait(float dt);
    void OnStateExitStoreEnter(float dt);
    void OnStateExitStoreWait(float dt);
    void OnStateCheckOnlineStatusEnter(float dt);
    void OnStateCheckOnlineStatusWait(float dt);
    void OnStateCheckOnlineStatusExit(float dt);
    void OnStateCheckInternetStatus(float dt);
    void OnStateSpecialSaleCoinsMenuEnter(float dt);
    void OnStateSpecialSaleCoinsMenu(float dt);
    void OnStateLastChanceEnter(float dt);
    void OnStateLastChance(float dt);

    bool CreateMainMenu();
    void DestroyMainMenu();
    bool CreateCoinsStore();
    void DestroyCoinsStore();
    bool CreateBoosterStore();
    void DestroyBoosterStore();
    bool CreateSpecialSaleCoinsStore();
    void DestroySpecialSaleCoinsStore();
    // Touch on or off for the section's two menus (the items and the back and buy buttons).
    void EnableMenu(bool bEnable);

    void OnBuyCoinsButtonCallback(eng::Ref* pSender);
    void OnBuyBoosterButtonCallback(eng::Ref* pSender);
    void BackButtonCallback(eng::Ref* pSender);
    void ExitButtonCallback(eng::Ref* pSender);
    void MsgBoxOkayButtonCallback(eng::Ref* pSender);
    void CloseLastChancePopupCallback(eng::Ref* pSender);
    void LastChanceButtonCallback(eng::Ref* pSender);

    // The message box: a dimmed screen, a window, a title, a text and a back button.
    bool CreateMessageBox(const char* pszTitle, const char* pszText);
    void DestroyMessageBox();

    // What the scene shows, for tests and tools.
    int GetStoreSection() const { return m_eStoreSection; }
    int GetSelectedItem() const { return m_nSelectedItem; }
    int GetStateAfterMessage() const { return m_eStateAfterMessage; }
    bool IsSectionShown() const { return m_bSectionShown; }
    bool IsMainMenuShown() const { return m_pMainMenu != nullptr; }
    bool IsMessageBoxShown() const { return m_pMessageBox != nullptr; }
    bool IsLastChanceShown() const { return m_pLastChance != nullptr; }
    bool IsLoadingShown() const { return m_pLoadingLabel != nullptr; }
    bool IsGenericExitShown() const;
    int GetNumItems() const { return m_nNumItems; }
    std::string GetDescriptionText(int item) const;
    std::string GetPriceText(int item) const;
    std::string GetMessageTitle() const;
    std::string GetMessageText() const;
    std::string GetLastChanceDescription() const;
    std::string GetLastChancePrice() const;
    // The sale burst of the main menu, and the burst beside a section item.
    CMobSprite* GetMainMenuBurst() const { return m_pMainMenuBurst; }
    eng::Node* GetItemBurst(int item) const;
    CMobButton* GetItem(int item) const { return item >= 0 && item < kMaxItems ? m_pItems[item] : nullptr; }

    // Whether the last-chance offer may still be shown in this run.
    static bool IsLastChanceAllowed() { return s_bShowLastChance; }
    static void AllowLastChance(bool bAllow) { s_bShowLastChance = bAllow; }

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneStore, eState, STATE_IDLE_ENTER, NUM_STORE_STATES>;
    static const StateTable s_States;
    static bool s_bShowLastChance;

    static constexpr int kMaxItems = 7;

    // Shows a message box and waits for its button, which enters `after`.
    void ShowMessage(const char* pszTitle, const char* pszText, eState after);
    void HideExitButton();
    // The section shown now, removed; the flags are cleared.
    void DestroySection();
    // The section's title, back and buy buttons; false when they cannot be made.
    bool CreateSectionFrame(int titleY);
    // One item of a section: its image button in the radio menu, its description and its price.
    bool AddSectionItem(int item, const char* pszUp, const char* pszDown, int x, int y);
    // The labels' vertical anchor: 0.5 centres them on their y, 1 hangs them from it.
    bool AddItemLabels(int item, const char* pszDescription, const char* pszFont, int descX, int descY,
                       int product, int priceX, int priceY, float anchorY);
    // A sale burst of the running sale beside item `item`.
    bool AddItemBurst(int item, const char* pszImage, int x, int y, float scale);
    // The product of the selected item in the open section, or -1.
    int SelectedProduct() const;
    void SendPurchase();
    // The text of the sale burst image of the running sale.
    static const char* SaleBurstImage();

    int m_eStoreSection = 1;
    int m_nSelectedItem = -1;
    eState m_eStateAfterMessage = STATE_IDLE;
    int m_nSaleMultiplier = 1;
    unsigned long long m_dwWaitStart = 0;
    float m_fBuyDelay = 0.0f;
    bool m_bSectionShown = false;

    // Children of the layer (or of the section); null while not shown.
    CMobShadowLabelBMFont* m_pTitleLabel = nullptr;
    CMobShadowLabelBMFont* m_pLoadingLabel = nullptr;
    eng::Node* m_pMainMenu = nullptr;
    CMobSprite* m_pMainMenuBurst = nullptr;
    eng::Node* m_pSection = nullptr;
    CMobRadioMenu* m_pItemMenu = nullptr;
    eng::Menu* m_pButtonMenu = nullptr;
    int m_nNumItems = 0;
    CMobButton* m_pItems[kMaxItems] = {};
    eng::Node* m_pItemBursts[kMaxItems] = {};
    CMobShadowLabelBMFont* m_pDescriptions[kMaxItems] = {};
    CMobShadowLabelBMFont* m_pPrices[kMaxItems] = {};
    eng::Node* m_pMessageBox = nullptr;
    CMobShadowLabelBMFont* m_pMessageTitle = nullptr;
    CMobShadowLabelBMFont* m_pMessageText = nullptr;
    eng::Node* m_pLastChance = nullptr;
    CMobShadowLabelBMFont* m_pLastChanceDescription = nullptr;
    CMobShadowLabelBMFont* m_pLastChancePrice = nullptr;

    CMobSound* m_pClickSound = nullptr;  // the item-select sound, made on entering
};
