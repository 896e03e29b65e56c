/*
 * Runs the in-app purchase store as a state machine: s_States pairs each state with its handler
 * and the states that handler may set, while button callbacks assign m_eState from outside.
 * Opening the scene checks the network, fetches a status file, starts the billing service and
 * requests the product list, then shows the main menu or the section named by
 * g_eStoreSectionStart. The coin, booster and special sale sections share one node and one
 * selected row, so only one of them is up at a time. Buy leads through a short delay to
 * SendPurchase, after which the static transaction flags of CMobStore are polled for the result.
 * Whoever enters an error state must set m_eStateAfterMessage first, because the message's button
 * goes there.
 */
#include "lobby/Store.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "data/net/CMobServerTime.h"
#include "data/net/MobReachability.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/StateClock.h"
#include "data/store/StoreCatalog.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/store/MobStore.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobRadioMenu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Scene.h"

// clang-format off
constexpr CSceneStore::StateTable CSceneStore::s_States = {{{
    {STATE_IDLE_ENTER,                    "IdleEnter",                   &CSceneStore::OnStateIdleEnter,                   {STATE_IDLE}},
    {STATE_IDLE,                          "Idle",                        &CSceneStore::OnStateIdle,                        {}},
    {STATE_START_IAP_SERVER_ENTER,        "StartIAPServerEnter",         &CSceneStore::OnStateStartIAPServerEnter,         {STATE_START_IAP_SERVER_WAIT}},
    {STATE_START_IAP_SERVER_WAIT,         "StartIAPServerWait",          &CSceneStore::OnStateStartIAPServerWait,          {STATE_START_IAP_SERVER_EXIT, STATE_DISPLAY_STORE_UNAVAILABLE_ERROR}},
    {STATE_START_IAP_SERVER_EXIT,         "StartIAPServerExit",          &CSceneStore::OnStateStartIAPServerExit,          {STATE_INIT_ENTER}},
    {STATE_INIT_ENTER,                    "InitEnter",                   &CSceneStore::OnStateInitEnter,                   {STATE_INIT_WAIT, STATE_DISPLAY_RESTRICTED_ERROR}},
    {STATE_INIT_WAIT,                     "InitWait",                    &CSceneStore::OnStateInitWait,                    {STATE_COINS_MENU_ENTER, STATE_BOOSTER_MENU_ENTER, STATE_SPECIAL_SALE_COINS_MENU_ENTER, STATE_MAIN_MENU_ENTER, STATE_DISPLAY_COMM_ERROR}},
    {STATE_MAIN_MENU_ENTER,               "MainMenuEnter",               &CSceneStore::OnStateMainMenuEnter,               {STATE_MAIN_MENU}},
    {STATE_MAIN_MENU,                     "MainMenu",                    &CSceneStore::OnStateMainMenu,                    {}},
    {STATE_COINS_MENU_ENTER,              "CoinsMenuEnter",              &CSceneStore::OnStateCoinsMenuEnter,              {STATE_COINS_MENU}},
    {STATE_COINS_MENU,                    "CoinsMenu",                   &CSceneStore::OnStateCoinsMenu,                   {}},
    {STATE_BOOSTER_MENU_ENTER,            "BoosterMenuEnter",            &CSceneStore::OnStateBoosterMenuEnter,            {STATE_BOOSTER_MENU}},
    {STATE_BOOSTER_MENU,                  "BoosterMenu",                 &CSceneStore::OnStateBoosterMenu,                 {}},
    {STATE_BUY_PRODUCT_ENTER,             "BuyProductEnter",             &CSceneStore::OnStateBuyProductEnter,             {STATE_BUY_PRODUCT_WAIT, STATE_DISPLAY_RESTRICTED_ERROR, STATE_IDLE_ENTER}},
    {STATE_BUY_PRODUCT_WAIT,              "BuyProductWait",              &CSceneStore::OnStateBuyProductWait,              {STATE_BUY_PRODUCT_COMPLETED, STATE_IDLE_ENTER, STATE_DISPLAY_COMM_ERROR, STATE_DISPLAY_MESSAGE_WAIT}},
    {STATE_BUY_PRODUCT_COMPLETED,         "BuyProductCompleted",         &CSceneStore::OnStateBuyProductCompleted,         {STATE_DISPLAY_MESSAGE_WAIT}},
    {STATE_BUY_PRODUCT_EXIT,              "BuyProductExit",              &CSceneStore::OnStateBuyProductExit,              {STATE_IDLE_ENTER}},
    {STATE_DISPLAY_STORE_UNAVAILABLE_ERROR, "DisplayStoreUnavailableError", &CSceneStore::OnStateDisplayStoreUnavailableError, {STATE_DISPLAY_MESSAGE_WAIT}},
    {STATE_DISPLAY_RESTRICTED_ERROR,      "DisplayRestrictedError",      &CSceneStore::OnStateDisplayRestrictedError,      {STATE_DISPLAY_MESSAGE_WAIT}},
    {STATE_DISPLAY_COMM_ERROR,            "DisplayCommError",            &CSceneStore::OnStateDisplayCommError,            {STATE_DISPLAY_MESSAGE_WAIT}},
    {STATE_DISPLAY_MESSAGE_WAIT,          "DisplayMessageWait",          &CSceneStore::OnStateDisplayMessageWait,          {}},
    {STATE_EXIT_STORE_ENTER,              "ExitStoreEnter",              &CSceneStore::OnStateExitStoreEnter,              {STATE_EXIT_STORE_WAIT}},
    {STATE_EXIT_STORE_WAIT,               "ExitStoreWait",               &CSceneStore::OnStateExitStoreWait,               {}},
    {STATE_CHECK_ONLINE_STATUS_ENTER,     "CheckOnlineStatusEnter",      &CSceneStore::OnStateCheckOnlineStatusEnter,      {STATE_CHECK_ONLINE_STATUS_WAIT}},
    {STATE_CHECK_ONLINE_STATUS_WAIT,      "CheckOnlineStatusWait",       &CSceneStore::OnStateCheckOnlineStatusWait,       {STATE_CHECK_ONLINE_STATUS_EXIT}},
    {STATE_CHECK_ONLINE_STATUS_EXIT,      "CheckOnlineStatusExit",       &CSceneStore::OnStateCheckOnlineStatusExit,       {STATE_START_IAP_SERVER_ENTER}},
    {STATE_CHECK_INTERNET_STATUS,         "CheckInternetStatus",         &CSceneStore::OnStateCheckInternetStatus,         {STATE_CHECK_ONLINE_STATUS_ENTER, STATE_DISPLAY_COMM_ERROR}},
    {STATE_SPECIAL_SALE_COINS_MENU_ENTER, "SpecialSaleCoinsMenuEnter",   &CSceneStore::OnStateSpecialSaleCoinsMenuEnter,   {STATE_SPECIAL_SALE_COINS_MENU}},
    {STATE_SPECIAL_SALE_COINS_MENU,       "SpecialSaleCoinsMenu",        &CSceneStore::OnStateSpecialSaleCoinsMenu,        {}},
    {STATE_LAST_CHANCE_ENTER,             "LastChanceEnter",             &CSceneStore::OnStateLastChanceEnter,             {STATE_LAST_CHANCE}},
    {STATE_LAST_CHANCE,                   "LastChance",                  &CSceneStore::OnStateLastChance,                  {}},
}}};
// clang-format on

bool CSceneStore::s_bShowLastChance = true;

namespace {

// The count handed to the store together with g_pProducts, and the upper bound for a product index
// in the price lookup.
constexpr int kNumProducts = kNumStoreProducts;
constexpr const char* kSectionTitle = "WHAT WOULD YOU LIKE TO BUY?";
constexpr const char* kCommErrorTitle = "COMMUNICATIONS ERROR";
constexpr const char* kCommErrorText =
    "Cannot connect to Google Play store.\nCheck your wifi and cellular data settings.";
constexpr eng::Color3B kYellow(255, 255, 0);
constexpr eng::Color3B kBlack(0, 0, 0);
// Size in bytes of a price buffer, with the terminating zero included.
constexpr int kPriceSize = 32;

// Gives an empty string when the label or its inner label is missing. The text getters at the end
// can therefore be called while no section, message box or popup is up.
std::string LabelText(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : std::string();
}

// Shrinks a label that is wider than `width` design units to that width (long offers must not run
// into their price).
void FitWidth(CMobShadowLabelBMFont* label, int width) {
    if (!label || !label->getLabel() || width <= 0) return;
    // The content size is unscaled, so it is multiplied by the label's own scale, while the room
    // is converted from design units by g_fPosScaleX. Both numbers then use the same unit.
    const float shown = label->getLabel()->getContentSize().width * label->getScaleX();
    const float room = static_cast<float>(width) * MobLib::g_fPosScaleX;
    // Both axes shrink by the same factor, which keeps the letters' proportions. A label 640 wide
    // in a room of 512 is scaled by 0.8; one that already fits is left alone and never enlarged.
    if (shown > room) label->setScale(label->getScaleX() * room / shown, label->getScaleY() * room / shown);
}

// The product's short name goes in as the parameter and the device's country code as its value.
// Without analytics the call does nothing.
void LogWithCountry(const char* event, const char* pszProductId) {
    if (g_pAnalytics)
        g_pAnalytics->logEventWithParam(event, StoreProductShortName(pszProductId), MobGetCountryCode());
}

unsigned long long Now() {
    return GetTimeInSeconds();
}

// Seconds since `start`, 0 when the clock stands before it.
unsigned long long SecondsSince(unsigned long long start) {
    // The subtraction is unsigned. With a start of 100 and a clock set back to 95 it would wrap to
    // a huge number and end a wait at once, so such a case counts as 0 seconds.
    const unsigned long long now = Now();
    return now > start ? now - start : 0;
}

}  // namespace

CSceneStore::CSceneStore() : CStateScreen(STATE_CHECK_INTERNET_STATUS) {}

eng::Scene* CSceneStore::scene() {
    return MobBuildScene<CSceneStore>();
}

// Builds only the title and the loading label. The menus come later from the state handlers, once
// the product list has arrived, so a failure here concerns just these two labels or the base
// scene.
bool CSceneStore::init() {
    if (!CSceneGeneric::init()) return false;
    m_pTitleLabel = MobAddShadowLabel(this, "hatten_white_48.fnt", "STORE", 512, 8, 0.5f, 1.0f, 105);
    m_pLoadingLabel =
        MobAddShadowLabel(this, "hatten_white_48.fnt", "Loading Store...", 512, 384, 0.5f, 0.5f, 105);
    if (!m_pTitleLabel || !m_pLoadingLabel) return false;
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Entered", "Entered", "Store");
    return true;
}

void CSceneStore::onEnter() {
    CSceneGeneric::onEnter();
    char name[512];
    char path[256];
    std::snprintf(name, sizeof name, "%s/%s", g_szAppSoundDir, "ui_btn_item_select.ogg");
    CMobFile::GetFileWithResPath(path, name);
    // Created only when none is held. onExit destroys the sound and clears the pointer, so
    // entering the scene again makes a new one.
    if (!m_pClickSound) m_pClickSound = CMobSoundManager::SharedSoundManager()->Create(path, false);
    setTouchPriority(0);
    setTouchEnabled(true);
    // Entering the scene starts the whole sequence over, even if the same object had already
    // reached a later state.
    m_eState = STATE_CHECK_INTERNET_STATUS;
    scheduleUpdate();
}

void CSceneStore::onExit() {
    if (m_pClickSound) CMobSoundManager::SharedSoundManager()->Destroy(m_pClickSound);
    // Cleared because onEnter and ButtonCallback both test this pointer: the first to decide
    // whether to create the sound, the second whether to play it.
    m_pClickSound = nullptr;
    setTouchEnabled(false);
    unscheduleUpdate();
    CSceneGeneric::onExit();
    MobPurgeData(MOB_PURGE_TEXTURES);
}

// The scene itself claims no touch; input reaches the store through the callbacks of its buttons.
bool CSceneStore::onTouchBegan(eng::Touch*) {
    return false;
}

void CSceneStore::OnFrame(float dt) {
    RunState(dt);
}

// ---- Leaving -------------------------------------------------------------------------------

void CSceneStore::onBackKey() {
    // The back key leaves the whole store, like the exit button. It does not go up one level as
    // the section's own back button does.
    if (!g_bAllowBackNav) return;
    ExitButtonCallback(nullptr);
}

void CSceneStore::onMenuButtonCallback(eng::Ref* pSender) {
    ExitButtonCallback(pSender);
}

void CSceneStore::ExitButtonCallback(eng::Ref*) {
    // A second press while the store is already closing is dropped. Otherwise the exit state would
    // run again, saving and starting a scene change twice.
    if (m_eState == STATE_EXIT_STORE_ENTER || m_eState == STATE_EXIT_STORE_WAIT) return;
    PlayButtonSound();
    m_eState = STATE_EXIT_STORE_ENTER;
}

void CSceneStore::OnStateExitStoreEnter(float) {
    // The flag and the saved player state are both in place before the change to the next scene
    // starts.
    g_bFromStore = true;
    MobSavePlayerState();
    // Advanced before the transition begins, so frames that still arrive while it plays land in
    // the empty wait handler and do not start another one.
    m_eState = STATE_EXIT_STORE_WAIT;
    // A store opened from a game returns to the current game scene, any other to the menu. The
    // flag is used up here, so it does not decide where a later visit ends.
    if (g_bGameOpenStore) {
        g_bGameOpenStore = false;
        MobChangeSceneThroughBlack(GetCurrentGameSceneEnum());
    } else {
        DoReverseTransition(SceneClassFactory(SCENE_MENU));
    }
}

void CSceneStore::OnStateExitStoreWait(float) {}

// The button is the child tagged 1 of m_pExitMenu, the same one IsGenericExitShown looks at. It is
// hidden once the main menu and the sections bring their own back button, and while some errors
// are shown.
void CSceneStore::HideExitButton() {
    if (m_pExitMenu)
        if (eng::Node* exit = m_pExitMenu->getChildByTag(1)) exit->setVisible(false);
}

// ---- Starting --------------------------------------------------------------------------------

void CSceneStore::OnStateCheckInternetStatus(float) {
    // A result of zero means no connection, and the store then closes after the message.
    if (CheckReachability(nullptr) != 0) {
        m_eState = STATE_CHECK_ONLINE_STATUS_ENTER;
    } else {
        // Must be set along with the error state, since the error handler hands this value on to
        // ShowMessage.
        m_eStateAfterMessage = STATE_EXIT_STORE_ENTER;
        m_eState = STATE_DISPLAY_COMM_ERROR;
    }
}

// Starts the download and moves on at once, so the file is requested a single time and the next
// state does the waiting.
void CSceneStore::OnStateCheckOnlineStatusEnter(float) {
    if (g_pAppcelerator) g_pAppcelerator->DownloadFile("and_status.txt", CAppceleratorWrapper::kFileStatus);
    m_eState = STATE_CHECK_ONLINE_STATUS_WAIT;
}

void CSceneStore::OnStateCheckOnlineStatusWait(float) {
    // Only the busy flag is looked at. What the download yielded does not change the path: when
    // the flag drops, the billing service is started next.
    if (g_pAppcelerator && !g_pAppcelerator->m_bBusy) m_eState = STATE_CHECK_ONLINE_STATUS_EXIT;
}

void CSceneStore::OnStateCheckOnlineStatusExit(float) {
    m_eState = STATE_START_IAP_SERVER_ENTER;
}

void CSceneStore::OnStateStartIAPServerEnter(float) {
    if (CMobStore* store = CGameApplication::m_pStore) store->StartIAPService();
    // This stamp is shared by the billing wait and the product list wait. Each of the two entering
    // states sets it anew, so the second wait does not inherit time from the first.
    m_dwWaitStart = Now();
    m_eState = STATE_START_IAP_SERVER_WAIT;
}

void CSceneStore::OnStateStartIAPServerWait(float) {
    CMobStore* store = CGameApplication::m_pStore;
    // Availability is tested before the time limit, so a service that comes up late but is seen
    // here still counts. A null store never passes this test and ends in the unavailable message
    // once the limit is exceeded.
    if (store && store->IsStoreAvailable()) {
        m_eState = STATE_START_IAP_SERVER_EXIT;
    } else if (SecondsSince(m_dwWaitStart) > kBillingTimeout) {
        m_eStateAfterMessage = STATE_EXIT_STORE_ENTER;
        m_eState = STATE_DISPLAY_STORE_UNAVAILABLE_ERROR;
    }
}

void CSceneStore::OnStateStartIAPServerExit(float) {
    m_eState = STATE_INIT_ENTER;
}

void CSceneStore::OnStateInitEnter(float) {
    CMobStore* store = CGameApplication::m_pStore;
    // The catalog is handed over before permission is checked; the product list is requested only
    // when purchases are allowed.
    if (store) store->LoadStore(kNumProducts, g_pProducts);
    if (!store || !store->CanMakePurchases()) {
        m_eStateAfterMessage = STATE_EXIT_STORE_ENTER;
        m_eState = STATE_DISPLAY_RESTRICTED_ERROR;
        return;
    }
    store->RequestProductList();
    // Restarts the clock, so the product list gets its full time limit however long the billing
    // service took.
    m_dwWaitStart = Now();
    m_eState = STATE_INIT_WAIT;
}

void CSceneStore::OnStateInitWait(float) {
    // Here the limit comes first, unlike in the billing wait: a list that becomes ready only after
    // the limit has passed is treated as a communication error.
    if (SecondsSince(m_dwWaitStart) > kProductListTimeout) {
        m_eStateAfterMessage = STATE_EXIT_STORE_ENTER;
        m_eState = STATE_DISPLAY_COMM_ERROR;
        return;
    }
    if (!CMobStore::m_bIsStoreReady) return;
    if (m_pLoadingLabel) m_pLoadingLabel->removeFromParent();
    // The label is gone from the scene, so the pointer must not outlive it.
    // OnStateDisplayCommError tests it and would otherwise remove the label a second time after a
    // failed purchase.
    m_pLoadingLabel = nullptr;
    HideExitButton();
    m_nSaleMultiplier = StoreCoinMultiplier();
    // A section requested from outside opens directly, and any value without a case of its own
    // leads to the main menu.
    switch (g_eStoreSectionStart) {
    case STORE_SECTION_COINS:
        m_eState = STATE_COINS_MENU_ENTER;
        break;
    case STORE_SECTION_BOOSTERS:
        m_eState = STATE_BOOSTER_MENU_ENTER;
        break;
    case STORE_SECTION_SPECIAL_SALE:
        m_eState = STATE_SPECIAL_SALE_COINS_MENU_ENTER;
        break;
    default:
        m_eState = STATE_MAIN_MENU_ENTER;
        break;
    }
    // The request holds for this opening only. It is cleared after the switch has read it.
    g_eStoreSectionStart = 0;
}

// ---- The main menu ---------------------------------------------------------------------------

const char* CSceneStore::SaleBurstImage() {
    // Sale types 2 and 3 have their own pictures, and every other value gets the plain burst. The
    // name comes without its folder; callers put "store/" in front.
    if (g_eSaleType == 2) return "ui_store_sale_burst_2x.png";
    if (g_eSaleType == 3) return "ui_store_sale_burst_3x.png";
    return "ui_store_sale_burst.png";
}

bool CSceneStore::CreateMainMenu() {
    // Removes a menu that is still up, so calling this again replaces it and does not stack a
    // second one on top.
    DestroyMainMenu();
    eng::Node* root = eng::Node::create();
    if (!root) return false;
    // Order 110 lies above the title and loading labels at 105 and below the last chance popup at
    // 3000.
    addChild(root, 110);
    // Stored before the buttons are made, so a menu that was only partly built is still found and
    // removed by DestroyMainMenu.
    m_pMainMenu = root;
    CMobButton* coins =
        MobMakeButton("store/ui_btn_store_coins_up.png", "store/ui_btn_store_coins_down.png", nullptr, 512,
                      192, 0.5f, 1.0f, MobBindCallback(this, &CSceneStore::OnBuyCoinsButtonCallback));
    CMobButton* boosters =
        MobMakeButton("store/ui_btn_store_boosters_up.png", "store/ui_btn_store_boosters_down.png", nullptr,
                      512, 352, 0.5f, 1.0f, MobBindCallback(this, &CSceneStore::OnBuyBoosterButtonCallback));
    CMobButton* exit =
        MobMakeButton("buttons/ui_btn_window_back_up.png", "buttons/ui_btn_window_back_down.png", nullptr,
                      512, 734, 0.5f, 0.5f, MobBindCallback(this, &CSceneStore::ExitButtonCallback));
    if (!coins || !boosters || !exit) return false;
    // The null pointer ends the variable argument list and has to stay last when a button is
    // added.
    CMobMenu* menu = CMobMenu::menuWithItems(coins, boosters, exit, nullptr);
    if (!menu) return false;
    menu->setPosition(0.0f, 0.0f);
    root->addChild(menu, 1);
    m_pMainMenuBurst = nullptr;
    // The sale is checked while the menu is being built. A sale that starts or ends while the menu
    // is up shows only after the next build.
    if (StoreSaleRunning()) {
        char file[64];
        std::snprintf(file, sizeof file, "store/%s", SaleBurstImage());
        m_pMainMenuBurst = MobAddImage(root, g_szAppImageResDir, file, 32, 192, 0.0f, 1.0f, 2);
    }
    return true;
}

void CSceneStore::DestroyMainMenu() {
    if (m_pMainMenu) m_pMainMenu->removeFromParent();
    m_pMainMenu = nullptr;
    // The burst is a child of the menu's node and goes with it, so its pointer is cleared too.
    m_pMainMenuBurst = nullptr;
}

void CSceneStore::OnStateMainMenuEnter(float) {
    CreateMainMenu();
    // Runs each time the main menu state is entered, thus also after coming back from a section or
    // closing the last chance popup.
    if (CMobStore* store = CGameApplication::m_pStore) store->ProcessConsumables(kNumProducts, g_pProducts);
    m_eState = STATE_MAIN_MENU;
}

// Nothing happens per frame; the menu's callbacks choose the next state. The other empty handlers
// of menus and messages work the same way.
void CSceneStore::OnStateMainMenu(float) {}

void CSceneStore::OnBuyCoinsButtonCallback(eng::Ref*) {
    PlayButtonSound();
    // The menu goes away before the section is built, as both are drawn at order 110 in the same
    // place.
    DestroyMainMenu();
    m_eState = STATE_COINS_MENU_ENTER;
}

void CSceneStore::OnBuyBoosterButtonCallback(eng::Ref*) {
    PlayButtonSound();
    DestroyMainMenu();
    m_eState = STATE_BOOSTER_MENU_ENTER;
}

// ---- The sections ----------------------------------------------------------------------------

void CSceneStore::DestroySection() {
    // Removing the node takes the rows, labels and menus with it, so every pointer to them is
    // cleared in the same step. The section kind and the selected row are kept; each function that
    // builds a section sets them again. Calling this with no section up is harmless.
    if (m_pSection) m_pSection->removeFromParent();
    m_pSection = nullptr;
    m_pItemMenu = nullptr;
    m_pButtonMenu = nullptr;
    m_nNumItems = 0;
    for (int i = 0; i < kMaxItems; ++i) {
        m_pItems[i] = nullptr;
        m_pItemBursts[i] = nullptr;
        m_pDescriptions[i] = nullptr;
        m_pPrices[i] = nullptr;
    }
    m_bSectionShown = false;
}

// Builds what the sections have in common: the title, an empty radio menu for the rows, and the
// back and buy buttons. Within the section, row pictures are at order 1, bursts at 2, labels at 3
// and the buttons at 4, so text stays on top of the pictures.
bool CSceneStore::CreateSectionFrame(int titleY) {
    DestroySection();
    m_pSection = eng::Node::create();
    if (!m_pSection) return false;
    addChild(m_pSection, 110);
    // Tells the message box that there are menus behind it to switch off and on again.
    m_bSectionShown = true;
    if (!MobAddShadowLabel(m_pSection, "hatten_white_48.fnt", kSectionTitle, 512, titleY, 0.5f, 0.5f, 3))
        return false;
    m_pItemMenu = CMobRadioMenu::create();
    if (!m_pItemMenu) return false;
    m_pItemMenu->setPosition(0.0f, 0.0f);
    m_pSection->addChild(m_pItemMenu, 1);
    CMobButton* back =
        MobMakeButton("buttons/ui_btn_window_back_up.png", "buttons/ui_btn_window_back_down.png",
                      "buttons/ui_btn_window_back_disabled.png", 382, 734, 0.5f, 0.5f,
                      MobBindCallback(this, &CSceneStore::BackButtonCallback));
    CMobButton* buy = MobMakeButton("buttons/ui_btn_store_buy_up.png", "buttons/ui_btn_store_buy_down.png",
                                    "buttons/ui_btn_store_buy_disabled.png", 642, 734, 0.5f, 0.5f,
                                    MobBindCallback(this, &CSceneStore::BuyButtonCallback));
    if (!back || !buy) return false;
    m_pButtonMenu = CMobMenu::menuWithItems(back, buy, nullptr);
    if (!m_pButtonMenu) return false;
    m_pButtonMenu->setPosition(0.0f, 0.0f);
    m_pSection->addChild(m_pButtonMenu, 4);
    return true;
}

bool CSceneStore::AddSectionItem(int item, const char* pszUp, const char* pszDown, int x, int y) {
    // Needs the radio menu from CreateSectionFrame, and keeps the row number within the arrays of
    // kMaxItems entries.
    if (!m_pItemMenu || item < 0 || item >= kMaxItems) return false;
    CMobButton* button = MobMakeButton(pszUp, pszDown, nullptr, x, y, 0.0f, 1.0f,
                                       MobBindCallback(this, &CSceneStore::ButtonCallback));
    if (!button) return false;
    // The tag carries the row number. Row 2 gets kItemTagBase + 2, and ButtonCallback subtracts
    // the base to get 2 back.
    button->setTag(kItemTagBase + item);
    m_pItemMenu->addChild(button, item);
    m_pItems[item] = button;
    // Holds the highest row used plus one: adding rows 0, 1 and 2 gives 3, and adding a row again
    // does not raise it.
    if (item >= m_nNumItems) m_nNumItems = item + 1;
    return true;
}

// Call this after AddSectionItem has succeeded for the same row, since the range check made there
// also covers the arrays written here. The product is an index into g_pProducts and not a row
// number.
bool CSceneStore::AddItemLabels(int item, const char* pszDescription, const char* pszFont, int descX,
                                int descY, int product, int priceX, int priceY, float anchorY) {
    CMobShadowLabelBMFont* description =
        MobAddShadowLabel(m_pSection, pszFont, pszDescription, descX, descY, 0.0f, anchorY, 3);
    // Starts empty, so with no store or a product index out of range the row still appears, just
    // without a price.
    char price[kPriceSize] = "";
    if (CGameApplication::m_pStore && product >= 0 && product < kNumProducts)
        CGameApplication::m_pStore->GetItemPrice(g_pProducts[product].pszProductId, price, kPriceSize);
    CMobShadowLabelBMFont* priceLabel =
        MobAddShadowLabel(m_pSection, "hatten_white_42.fnt", price, priceX, priceY, 0.0f, anchorY, 3);
    if (!description || !priceLabel) return false;
    description->setColor(kBlack);
    // Leaves a gap of 24 units before the price. In the coin section that is 780 - 244 - 24 = 512
    // units for the text, in the booster section 720 - 304 - 24 = 392.
    FitWidth(description, priceX - descX - 24);
    m_pDescriptions[item] = description;
    m_pPrices[item] = priceLabel;
    return true;
}

// The position is the picture's top left corner. Order 2 puts the burst over the row's picture and
// under its labels.
bool CSceneStore::AddItemBurst(int item, const char* pszImage, int x, int y, float scale) {
    char file[64];
    std::snprintf(file, sizeof file, "store/%s", pszImage);
    CMobSprite* burst = MobAddImage(m_pSection, g_szAppImageResDir, file, x, y, 0.0f, 1.0f, 2, scale);
    if (!burst) return false;
    burst->setTag(kBurstTagBase + item);
    m_pItemBursts[item] = burst;
    return true;
}

// Null for a row out of range and also for a row without a burst, such as a coin row when no sale
// is running.
eng::Node* CSceneStore::GetItemBurst(int item) const {
    return item >= 0 && item < kMaxItems ? m_pItemBursts[item] : nullptr;
}

bool CSceneStore::CreateCoinsStore() {
    // SelectedProduct reads this to decide which block of products the selected row belongs to.
    m_eStoreSection = STORE_SECTION_COINS;
    if (!CreateSectionFrame(100)) return false;
    const bool sale = StoreSaleRunning();
    for (int i = 0; i < kNumCoinStoreItems; ++i) {
        // Rows 0 to 5 use pictures 1 to 6, and any further row repeats picture 6.
        const int n = i + 1 < 6 ? i + 1 : 6;
        // Rows are 80 units apart. Row 2 has its top at 280 and its labels, anchored at their
        // middle, at 320.
        const int y = 120 + 80 * i;
        char up[64], down[64], text[96];
        std::snprintf(up, sizeof up, "store/ui_store_coin%d_up.png", n);
        std::snprintf(down, sizeof down, "store/ui_store_coin%d_down.png", n);
        StoreDescribeCoinOffer(StoreCoinOffer(i), text, sizeof text);
        if (!AddSectionItem(i, up, down, 60, y)) return false;
        if (sale && !AddItemBurst(i, SaleBurstImage(), 6, y + 10, 0.5f)) return false;
        // The price shown belongs to kFirstCoinProduct + i, the same sum SelectedProduct uses when
        // buying. Change the two together, or a row would show one price and buy another product.
        if (!AddItemLabels(i, text, "hatten_white_36.fnt", 244, 160 + 80 * i, kFirstCoinProduct + i, 780,
                           160 + 80 * i, 0.5f))
            return false;
    }
    // The highlighted row and m_nSelectedItem must agree, because Buy reads only the number.
    // Pressing Buy without touching a row orders the fourth offer, so the section needs at least
    // four rows.
    m_pItemMenu->SetSelectedItem(m_pItems[3]);
    m_nSelectedItem = 3;
    return true;
}

void CSceneStore::DestroyCoinsStore() {
    DestroySection();
}

bool CSceneStore::CreateBoosterStore() {
    m_eStoreSection = STORE_SECTION_BOOSTERS;
    if (!CreateSectionFrame(120)) return false;
    // Rows are 96 units apart, and both labels start 16 units below the top of their picture, for
    // example 240 against 224.
    const int itemY[kNumBoosterStoreItems] = {224, 320, 416};
    const int textY[kNumBoosterStoreItems] = {240, 336, 432};
    for (int i = 0; i < kNumBoosterStoreItems; ++i) {
        char up[64], down[64], text[64];
        std::snprintf(up, sizeof up, "store/ui_store_booster%d_up.png", i + 1);
        std::snprintf(down, sizeof down, "store/ui_store_booster%d_down.png", i + 1);
        StoreDescribeBoosterOffer(StoreBoosterOffer(i), text, sizeof text);
        if (!AddSectionItem(i, up, down, 120, itemY[i])) return false;
        if (!AddItemLabels(i, text, "hatten_white_48.fnt", 304, textY[i], kFirstBoosterProduct + i, 720,
                           textY[i], 1.0f))
            return false;
    }
    // The second offer is preselected, in the menu and in the number that Buy uses.
    m_pItemMenu->SetSelectedItem(m_pItems[1]);
    m_nSelectedItem = 1;
    return true;
}

void CSceneStore::DestroyBoosterStore() {
    DestroySection();
}

bool CSceneStore::CreateSpecialSaleCoinsStore() {
    m_eStoreSection = STORE_SECTION_SPECIAL_SALE;
    if (!CreateSectionFrame(120)) return false;
    // Same spacing as the booster rows, but the description starts 20 units below the picture's
    // top and the price 16. The first row thus has 224, 244 and 240.
    const int itemY[kNumFirstTimeSaleStoreItems] = {224, 320, 416, 512};
    const int textY[kNumFirstTimeSaleStoreItems] = {244, 340, 436, 532};
    const int priceY[kNumFirstTimeSaleStoreItems] = {240, 336, 432, 528};
    for (int i = 0; i < kNumFirstTimeSaleStoreItems; ++i) {
        char up[64], down[64], text[96];
        std::snprintf(up, sizeof up, "store/ui_store_coin%d_up.png", i + 1);
        std::snprintf(down, sizeof down, "store/ui_store_coin%d_down.png", i + 1);
        StoreDescribeCoinOffer(StoreSpecialSaleOffer(i), text, sizeof text);
        if (!AddSectionItem(i, up, down, 60, itemY[i])) return false;
        // Smaller than the section's scale of seven tenths, which covered the row's coins (they start 18
        // units into the row picture); the star's middle stays on the row's left edge.
        if (!AddItemBurst(i, "ui_store_sale_burst.png", 4, itemY[i] + 4, kSpecialSaleBurstScale))
            return false;
        if (!AddItemLabels(i, text, "hatten_white_40.fnt", 244, textY[i], kFirstSpecialSaleProduct + i, 780,
                           priceY[i], 1.0f))
            return false;
    }
    m_pItemMenu->SetSelectedItem(m_pItems[1]);
    m_nSelectedItem = 1;
    return true;
}

void CSceneStore::DestroySpecialSaleCoinsStore() {
    DestroySection();
}

// Rows and buttons are switched together, so during a purchase the player can neither change the
// selection nor press Buy or Back a second time.
void CSceneStore::EnableMenu(bool bEnable) {
    // Items are switched one by one as well: a switched-off item takes no touch in any menu.
    MobSetMenuEnabled(m_pItemMenu, bEnable);
    MobSetMenuEnabled(m_pButtonMenu, bEnable);
}

void CSceneStore::OnStateCoinsMenuEnter(float) {
    CreateCoinsStore();
    m_eState = STATE_COINS_MENU;
}

void CSceneStore::OnStateCoinsMenu(float) {}

void CSceneStore::OnStateBoosterMenuEnter(float) {
    CreateBoosterStore();
    m_eState = STATE_BOOSTER_MENU;
}

void CSceneStore::OnStateBoosterMenu(float) {}

void CSceneStore::OnStateSpecialSaleCoinsMenuEnter(float) {
    CreateSpecialSaleCoinsStore();
    m_eState = STATE_SPECIAL_SALE_COINS_MENU;
}

void CSceneStore::OnStateSpecialSaleCoinsMenu(float) {}

void CSceneStore::ButtonCallback(eng::Ref* pSender) {
    // A sender that is not a node leaves the selection as it was.
    auto* item = dynamic_cast<eng::Node*>(pSender);
    if (!item) return;
    m_nSelectedItem = item->getTag() - kItemTagBase;
    if (m_pClickSound) m_pClickSound->Play(false);
}

void CSceneStore::BackButtonCallback(eng::Ref*) {
    PlayButtonSound();
    // The last chance is offered only on the way out of the coin section. Leaving boosters or the
    // special sale goes straight to the main menu.
    const bool leavingCoins = m_eStoreSection == STORE_SECTION_COINS;
    DestroySection();
    // More than the interval since the last offer; a stamp ahead of now is due (StateClockCheckDue).
    if (leavingCoins && s_bShowLastChance &&
        StateClockCheckDue(g_dwShowLastChanceSaleTimer, kLastChanceInterval + 1)) {
        // Stamped when the offer is made, whether or not it is accepted, so closing the popup also
        // starts the interval again.
        g_dwShowLastChanceSaleTimer = Now();
        m_eState = STATE_LAST_CHANCE_ENTER;
    } else {
        m_eState = STATE_MAIN_MENU_ENTER;
    }
}

// Gives the menus back after a purchase attempt. The section is still in place, so nothing is
// rebuilt and the selection stays.
void CSceneStore::OnStateIdleEnter(float) {
    EnableMenu(true);
    m_eState = STATE_IDLE;
}

void CSceneStore::OnStateIdle(float) {}

// ---- Buying ----------------------------------------------------------------------------------

void CSceneStore::BuyButtonCallback(eng::Ref*) {
    PlayButtonSound();
    // Switched off before the delay starts, so a second tap cannot order twice.
    EnableMenu(false);
    // Pressing Buy on a coin offer is enough to stop the last chance popup, even if the purchase
    // is cancelled later. The flag is static, so it outlives this scene object.
    if (m_eStoreSection == STORE_SECTION_COINS || m_eStoreSection == STORE_SECTION_SPECIAL_SALE)
        s_bShowLastChance = false;
    m_fBuyDelay = kBuyDelay;
    m_eState = STATE_BUY_PRODUCT_ENTER;
}

// Turns section and row into an index of g_pProducts, or -1 when there is no such row. Row 2 of
// the booster section gives kFirstBoosterProduct + 2. Each section checks against its own number
// of rows, because they all share m_nSelectedItem.
int CSceneStore::SelectedProduct() const {
    const int item = m_nSelectedItem;
    switch (m_eStoreSection) {
    case STORE_SECTION_COINS:
        return item >= 0 && item < kNumCoinStoreItems ? kFirstCoinProduct + item : -1;
    case STORE_SECTION_BOOSTERS:
        return item >= 0 && item < kNumBoosterStoreItems ? kFirstBoosterProduct + item : -1;
    case STORE_SECTION_SPECIAL_SALE:
        return item >= 0 && item < kNumFirstTimeSaleStoreItems ? kFirstSpecialSaleProduct + item : -1;
    default:
        return -1;
    }
}

void CSceneStore::SendPurchase() {
    CMobStore* store = CGameApplication::m_pStore;
    // Permission is asked again for each purchase, although OnStateInitEnter asked when the store
    // opened. A refusal here closes the store after the message.
    if (!store || !store->CanMakePurchases()) {
        EnableMenu(true);
        m_eStateAfterMessage = STATE_EXIT_STORE_ENTER;
        m_eState = STATE_DISPLAY_RESTRICTED_ERROR;
        return;
    }
    const int product = SelectedProduct();
    if (product < 0) {
        // Nothing chosen: the section is given back rather than left waiting with its menus off.
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    const char* id = g_pProducts[product].pszProductId;
    // Logged before the order goes out, so the event counts attempts, including those the player
    // cancels.
    LogWithCountry("Purchase", id);
    store->PurchaseItem(id);
    // The result arrives through static members of CMobStore, which the next state polls. Each
    // path through this function sets a new state, so one press sends at most one order.
    m_eState = STATE_BUY_PRODUCT_WAIT;
}

void CSceneStore::OnStateBuyProductEnter(float dt) {
    // Counts down in frame time. A delay of 0.25 seconds at 0.1 seconds per frame would send the
    // order on the third frame.
    m_fBuyDelay -= dt;
    if (m_fBuyDelay <= 0.0f) SendPurchase();
}

void CSceneStore::OnStateBuyProductWait(float) {
    if (!CMobStore::m_bTransactionComplete) return;
    // The result is used up here: the flag is cleared and the status is copied before being reset,
    // so the next purchase cannot read this one's outcome.
    CMobStore::m_bTransactionComplete = false;
    EnableMenu(true);
    const int status = CMobStore::m_nTransactionStatus;
    CMobStore::m_nTransactionStatus = CMobStore::TRANSACTION_NONE;
    // Cancelling returns to the section without a message. A status without a case of its own
    // counts as a communication error, which here leads back to the section and not out of the
    // store.
    switch (status) {
    case CMobStore::TRANSACTION_PURCHASED:
        m_eState = STATE_BUY_PRODUCT_COMPLETED;
        break;
    case CMobStore::TRANSACTION_CANCELLED:
        m_eState = STATE_IDLE_ENTER;
        break;
    case CMobStore::TRANSACTION_ALREADY_OWNED:
        ShowMessage("Product already purchased", "Product restored.", STATE_BUY_PRODUCT_EXIT);
        break;
    default:
        m_eStateAfterMessage = STATE_IDLE_ENTER;
        m_eState = STATE_DISPLAY_COMM_ERROR;
        break;
    }
}

void CSceneStore::OnStateBuyProductCompleted(float) {
    ShowMessage("THANK YOU", "Product purchased.", STATE_BUY_PRODUCT_EXIT);
}

void CSceneStore::OnStateBuyProductExit(float) {
    MobSetMenuEnabled(m_pButtonMenu, true);
    m_eState = STATE_IDLE_ENTER;
}

// ---- Messages --------------------------------------------------------------------------------

void CSceneStore::ShowMessage(const char* pszTitle, const char* pszText, eState after) {
    CreateMessageBox(pszTitle, pszText);
    // The error handlers pass in m_eStateAfterMessage itself, which keeps the value set by whoever
    // raised the error. The purchase results name their next state directly.
    m_eStateAfterMessage = after;
    m_eState = STATE_DISPLAY_MESSAGE_WAIT;
}

void CSceneStore::OnStateDisplayStoreUnavailableError(float) {
    // With the exit button hidden, the box's own button is the one on screen that leads on.
    HideExitButton();
    ShowMessage("ERROR", "App requires latest Google Play store.", m_eStateAfterMessage);
}

void CSceneStore::OnStateDisplayRestrictedError(float) {
    ShowMessage("PURCHASES", "In-app purchases are restricted.", m_eStateAfterMessage);
}

void CSceneStore::OnStateDisplayCommError(float) {
    // This error can come while the store is still loading or after a failed purchase. In the
    // second case the label is long gone and the pointer is null.
    if (m_pLoadingLabel) m_pLoadingLabel->removeFromParent();
    m_pLoadingLabel = nullptr;
    HideExitButton();
    ShowMessage(kCommErrorTitle, kCommErrorText, m_eStateAfterMessage);
}

void CSceneStore::OnStateDisplayMessageWait(float) {}

bool CSceneStore::CreateMessageBox(const char* pszTitle, const char* pszText) {
    // Only one box is up at a time; a new message replaces the old one.
    DestroyMessageBox();
    // The section stays visible behind the box but takes no touch while the box is up.
    if (m_bSectionShown) EnableMenu(false);
    static constexpr MobMessageBoxLayout kLayout{1.3f, 270, 360, 460, 1.0f};
    const MobMessageBox box = MobAddMessageBox(this, kLayout, pszTitle, pszText,
                                               MobBindCallback(this, &CSceneStore::MsgBoxOkayButtonCallback));
    m_pMessageBox = box.pBox;
    m_pMessageTitle = box.pTitle;
    m_pMessageText = box.pText;
    if (!m_pMessageBox) return false;
    m_pMessageTitle->setColor(kYellow);
    m_pMessageText->setAlignment(eng::TextAlignment::Center);
    return true;
}

void CSceneStore::DestroyMessageBox() {
    if (m_pMessageBox) m_pMessageBox->removeFromParent();
    // The title and text belong to the box, so all three pointers are cleared together, and the
    // message getters then return empty strings.
    m_pMessageBox = nullptr;
    m_pMessageTitle = nullptr;
    m_pMessageText = nullptr;
}

void CSceneStore::MsgBoxOkayButtonCallback(eng::Ref*) {
    PlayButtonSound();
    DestroyMessageBox();
    // Undoes the switching off in CreateMessageBox. Errors during startup come before any section
    // exists, so there is nothing to switch on then.
    if (m_bSectionShown) EnableMenu(true);
    // Startup failures go on to leave the store, while a failed purchase returns to the section.
    m_eState = m_eStateAfterMessage;
}

// ---- The last chance -------------------------------------------------------------------------

void CSceneStore::OnStateLastChanceEnter(float) {
    if (m_pLastChance) m_pLastChance->removeFromParent();
    m_pLastChance = eng::Node::create();
    m_eState = STATE_LAST_CHANCE;
    if (!m_pLastChance) return;
    // Drawn far above the menus at 110.
    addChild(m_pLastChance, 3000);
    char description[96];
    // The description, the price below and the product ordered by LastChanceButtonCallback must
    // all be the first special sale offer.
    StoreDescribeCoinOffer(StoreSpecialSaleOffer(0), description, sizeof description);
    char price[kPriceSize] = "";
    if (CGameApplication::m_pStore)
        CGameApplication::m_pStore->GetItemPrice(g_pProducts[kFirstSpecialSaleProduct].pszProductId, price,
                                                 kPriceSize);
    // A price takes at most 31 characters and "ONLY " adds 5, so with the terminating zero 37 of
    // the 40 bytes are used.
    char only[kPriceSize + 8];
    std::snprintf(only, sizeof only, "ONLY %s", price);
    MobAddImage(m_pLastChance, g_szAppImageResDir, "ui_window_last_chance.png", 512, 384, 0.5f, 0.5f, 0);
    m_pLastChanceDescription =
        MobAddShadowLabel(m_pLastChance, "hatten_white_48.fnt", description, 512, 390, 0.5f, 0.5f, 2);
    m_pLastChancePrice =
        MobAddShadowLabel(m_pLastChance, "hatten_white_42.fnt", only, 512, 448, 0.5f, 0.5f, 2);
    if (m_pLastChanceDescription) m_pLastChanceDescription->setColor(kYellow);
    // A long offer is shrunk to 680 units, so it stays inside the popup's window.
    FitWidth(m_pLastChanceDescription, 680);
    CMobButton* close =
        MobMakeButton("buttons/ui_btn_x.png", "buttons/ui_btn_x.png", nullptr, 884, 174, 0.5f, 0.5f,
                      MobBindCallback(this, &CSceneStore::CloseLastChancePopupCallback));
    CMobButton* buy =
        MobMakeButton("buttons/ui_btn_store_buy_up.png", "buttons/ui_btn_store_buy_down.png", nullptr, 512,
                      518, 0.5f, 1.0f, MobBindCallback(this, &CSceneStore::LastChanceButtonCallback));
    if (close && buy)
        if (CMobMenu* menu = CMobMenu::menuWithItems(close, buy, nullptr)) {
            menu->setPosition(0.0f, 0.0f);
            m_pLastChance->addChild(menu, 3);
        }
}

void CSceneStore::OnStateLastChance(float) {}

void CSceneStore::CloseLastChancePopupCallback(eng::Ref*) {
    PlayButtonSound();
    if (m_pLastChance) m_pLastChance->removeFromParent();
    m_pLastChance = nullptr;
    // Both labels were children of the popup, so their pointers go with it.
    m_pLastChanceDescription = m_pLastChancePrice = nullptr;
    m_eState = STATE_MAIN_MENU_ENTER;
}

void CSceneStore::LastChanceButtonCallback(eng::Ref*) {
    PlayButtonSound();
    if (m_pLastChance) m_pLastChance->removeFromParent();
    m_pLastChance = nullptr;
    m_pLastChanceDescription = m_pLastChancePrice = nullptr;
    // BackButtonCallback has already removed the coin section, and the purchase ends in the idle
    // states, which build nothing. Without this menu the player would be left with no buttons once
    // the purchase is over.
    CreateMainMenu();
    // Section and row are set by hand, so SelectedProduct returns kFirstSpecialSaleProduct without
    // the special sale section ever being built.
    m_eStoreSection = STORE_SECTION_SPECIAL_SALE;
    m_nSelectedItem = 0;
    s_bShowLastChance = false;
    // Comes in addition to the purchase event SendPurchase logs with the product and country, and
    // marks the order as coming from this popup.
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Purchase", "Item", "Last_Chance");
    // From here the order takes the same path as one made with a section's Buy button, including
    // the delay and the check for permission.
    m_fBuyDelay = kBuyDelay;
    m_eState = STATE_BUY_PRODUCT_ENTER;
}

// ---- What the scene shows --------------------------------------------------------------------

bool CSceneStore::IsGenericExitShown() const {
    // False when the menu or the button is missing, and also after HideExitButton.
    eng::Node* exit = m_pExitMenu ? m_pExitMenu->getChildByTag(1) : nullptr;
    return exit && exit->isVisible();
}

// Empty for a row number out of range as well as for a row that the current section does not fill.
std::string CSceneStore::GetDescriptionText(int item) const {
    return item >= 0 && item < kMaxItems ? LabelText(m_pDescriptions[item]) : std::string();
}

std::string CSceneStore::GetPriceText(int item) const {
    return item >= 0 && item < kMaxItems ? LabelText(m_pPrices[item]) : std::string();
}

// Empty while no message box is up.
std::string CSceneStore::GetMessageTitle() const {
    return LabelText(m_pMessageTitle);
}

std::string CSceneStore::GetMessageText() const {
    return LabelText(m_pMessageText);
}

std::string CSceneStore::GetLastChanceDescription() const {
    return LabelText(m_pLastChanceDescription);
}

// The text includes the "ONLY " put in front of the price.
std::string CSceneStore::GetLastChancePrice() const {
    return LabelText(m_pLastChancePrice);
}
