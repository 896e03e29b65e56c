/*
 * Runs the main menu as a state machine. onEnter builds the layout, fills the labels and sets the
 * first state; from then on OnFrame advances the timers and hands control to RunState, and the
 * handlers named in s_States do their work and move on by writing m_eState. The labels, buttons
 * and pictures are child nodes kept as plain pointers, which the update methods share and onExit
 * clears. The bonus, sale and free play values come from globals, so a label shows a change once
 * its update method has run again.
 */
#include "lobby/Menu.h"

#include <algorithm>
#include <cstdio>

#include "app/GameApplication.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/Startup.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/Progression.h"
#include "data/state/StateClock.h"
#include "lobby/MenuSettings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobGameNetwork.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobClippingNode.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "moblib/ui/MobTickerTape.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"

using M = CSceneMenu;

// clang-format off
constexpr CSceneMenu::StateTable CSceneMenu::s_States = {{{
    {STATE_NONE,                           "None",                         nullptr,                                  {}},
    {STATE_IDLE_ENTER,                     "IdleEnter",                    &M::OnStateIdleEnter,                     {STATE_IDLE}},
    {STATE_IDLE,                           "Idle",                         &M::OnStateIdle,                          {STATE_REWARD_BONUS_ENTER}},
    {STATE_SHOW_REWARD_ENTER,              "ShowRewardEnter",              &M::OnStateShowRewardEnter,               {}},
    {STATE_SHOW_REWARD,                    "ShowReward",                   &M::OnStateShowReward,                    {}},
    {STATE_SHOW_INTERSTITIAL_ENTER,        "ShowInterstitialEnter",        &M::OnStateShowInterstitialEnter,         {STATE_IDLE_ENTER}},
    {STATE_SHOW_INTERSTITIAL,              "ShowInterstitial",             &M::OnStateShowInterstitial,              {}},
    {STATE_LOAD_GAME_ENTER,                "LoadGameEnter",                &M::OnStateLoadGameEnter,                 {STATE_LOAD_GAME}},
    {STATE_LOAD_GAME,                      "LoadGame",                     &M::OnStateLoadGame,                      {STATE_LOAD_GAME_SND_WAIT}},
    {STATE_LOAD_GAME_SND_WAIT,             "LoadGameSndWait",              &M::OnStateLoadGameSndWait,               {STATE_EXIT_MENU_WAIT, STATE_ERROR_MESSAGE_ENTER}},
    {STATE_CHECK_FOR_PURCHASE_ENTER,       "CheckForPurchaseEnter",        &M::OnStateCheckForPurchaseEnter,         {STATE_DISPLAY_PURCHASE_MESSAGE_ENTER, STATE_CHECK_FOR_PURCHASE_EXIT}},
    {STATE_CHECK_FOR_PURCHASE_EXIT,        "CheckForPurchaseExit",         &M::OnStateCheckForPurchaseExit,          {STATE_SHOW_FIRST_TIME_SALE_ENTER, STATE_REWARD_BONUS_ENTER}},
    {STATE_DISPLAY_PURCHASE_MESSAGE_ENTER, "DisplayPurchaseMessageEnter",  &M::OnStateDisplayPurchaseMessageEnter,   {STATE_DISPLAY_PURCHASE_MESSAGE}},
    {STATE_DISPLAY_PURCHASE_MESSAGE,       "DisplayPurchaseMessage",       &M::OnStateDisplayPurchaseMessage,        {}},
    {STATE_DISPLAY_PURCHASE_MESSAGE_EXIT,  "DisplayPurchaseMessageExit",   &M::OnStateDisplayPurchaseMessageExit,    {}},
    {STATE_CHECK_ONLINE_STATUS_ENTER,      "CheckOnlineStatusEnter",       &M::OnStateCheckOnlineStatusEnter,        {STATE_CHECK_ONLINE_STATUS, STATE_NO_INTERNET_POPUP_ENTER}},
    {STATE_CHECK_ONLINE_STATUS,            "CheckOnlineStatus",            &M::OnStateCheckOnlineStatus,             {STATE_CHECK_ONLINE_STATUS_EXIT}},
    {STATE_CHECK_ONLINE_STATUS_EXIT,       "CheckOnlineStatusExit",        &M::OnStateCheckOnlineStatusExit,         {STATE_CHECK_FOR_UPDATE_ENTER, STATE_CHECK_FOR_PURCHASE_ENTER}},
    {STATE_CHECK_FOR_UPDATE_ENTER,         "CheckForUpdateEnter",          &M::OnStateCheckForUpdateEnter,           {STATE_CHECK_FOR_UPDATE}},
    {STATE_CHECK_FOR_UPDATE,               "CheckForUpdate",               &M::OnStateCheckForUpdate,                {STATE_CHECK_FOR_UPDATE_EXIT}},
    {STATE_CHECK_FOR_UPDATE_EXIT,          "CheckForUpdateExit",           &M::OnStateCheckForUpdateExit,            {STATE_IDLE, STATE_SHOW_NEWS_POPUP_ENTER}},
    {STATE_CHECK_SERVER_TIME_ENTER,        "CheckServerTimeEnter",         &M::OnStateCheckServerTimeEnter,          {STATE_CHECK_SERVER_TIME, STATE_SHOW_NETWORK_POPUP_ENTER}},
    {STATE_CHECK_SERVER_TIME,              "CheckServerTime",              &M::OnStateCheckServerTime,               {STATE_CHECK_SERVER_TIME_EXIT}},
    {STATE_CHECK_SERVER_TIME_EXIT,         "CheckServerTimeExit",          &M::OnStateCheckServerTimeExit,           {STATE_CHECK_FOR_PURCHASE_ENTER, STATE_CHECK_ONLINE_STATUS_ENTER, STATE_SHOW_NETWORK_POPUP_ENTER}},
    {STATE_NOT_ONLINE_POPUP_ENTER,         "NotOnlinePopupEnter",          &M::OnStateNotOnlinePopupEnter,           {}},
    {STATE_NOT_ONLINE_POPUP,               "NotOnlinePopup",               &M::OnStateNotOnlinePopup,                {}},
    {STATE_NOT_ONLINE_POPUP_EXIT,          "NotOnlinePopupExit",           &M::OnStateNotOnlinePopupExit,            {}},
    {STATE_NO_INTERNET_POPUP_ENTER,        "NoInternetPopupEnter",         &M::OnStateNoInternetPopupEnter,          {STATE_NO_INTERNET_POPUP}},
    {STATE_NO_INTERNET_POPUP,              "NoInternetPopup",              &M::OnStateNoInternetPopup,               {}},
    {STATE_NO_INTERNET_POPUP_EXIT,         "NoInternetPopupExit",          &M::OnStateNoInternetPopupExit,           {}},
    {STATE_CHECK_FOR_STORE_SALE_ENTER,     "CheckForStoreSaleEnter",       &M::OnStateCheckForStoreSaleEnter,        {STATE_CHECK_FOR_STORE_SALE}},
    {STATE_CHECK_FOR_STORE_SALE,           "CheckForStoreSale",            &M::OnStateCheckForStoreSale,             {STATE_DISPLAY_STORE_SALE_POPUP_ENTER, STATE_CHECK_FOR_STORE_SALE_EXIT}},
    {STATE_CHECK_FOR_STORE_SALE_EXIT,      "CheckForStoreSaleExit",        &M::OnStateCheckForStoreSaleExit,         {STATE_CHECK_FOR_PURCHASE_ENTER}},
    {STATE_DISPLAY_STORE_SALE_POPUP_ENTER, "DisplayStoreSalePopupEnter",   &M::OnStateDisplayStoreSalePopupEnter,    {STATE_DISPLAY_STORE_SALE_POPUP}},
    {STATE_DISPLAY_STORE_SALE_POPUP,       "DisplayStoreSalePopup",        &M::OnStateDisplayStoreSalePopup,         {}},
    {STATE_DISPLAY_STORE_SALE_POPUP_EXIT,  "DisplayStoreSalePopupExit",    &M::OnStateDisplayStoreSalePopupExit,     {STATE_CHECK_FOR_STORE_SALE_EXIT}},
    {STATE_SHOW_NEWS_POPUP_ENTER,          "ShowNewsPopupEnter",           &M::OnStateShowNewsPopupEnter,            {STATE_SHOW_NEWS_POPUP, STATE_SHOW_NEWS_POPUP_EXIT}},
    {STATE_SHOW_NEWS_POPUP,                "ShowNewsPopup",                &M::OnStateShowNewsPopup,                 {}},
    {STATE_SHOW_NEWS_POPUP_EXIT,           "ShowNewsPopupExit",            &M::OnStateShowNewsPopupExit,             {STATE_SHOW_PRESET_SALE_POPUP_ENTER}},
    {STATE_SHOW_NEWS_LINK_ENTER,           "ShowNewsLinkEnter",            &M::OnStateShowNewsLinkEnter,             {STATE_SHOW_NEWS_LINK, STATE_SHOW_NEWS_POPUP_EXIT}},
    {STATE_SHOW_NEWS_LINK,                 "ShowNewsLink",                 &M::OnStateShowNewsLink,                  {STATE_SHOW_NEWS_POPUP_EXIT}},
    {STATE_SHOW_PRESET_SALE_POPUP_ENTER,   "ShowPresetSalePopupEnter",     &M::OnStateShowPresetSalePopupEnter,      {STATE_SHOW_PRESET_SALE_POPUP, STATE_SHOW_PRESET_SALE_POPUP_EXIT}},
    {STATE_SHOW_PRESET_SALE_POPUP,         "ShowPresetSalePopup",          &M::OnStateShowPresetSalePopup,           {}},
    {STATE_SHOW_PRESET_SALE_POPUP_EXIT,    "ShowPresetSalePopupExit",      &M::OnStateShowPresetSalePopupExit,       {STATE_CHECK_FOR_STORE_SALE_ENTER}},
    {STATE_SHOW_FIRST_TIME_SALE_ENTER,     "ShowFirstTimeSaleEnter",       &M::OnStateShowFirstTimeSaleEnter,        {STATE_SHOW_FIRST_TIME_SALE}},
    {STATE_SHOW_FIRST_TIME_SALE,           "ShowFirstTimeSale",            &M::OnStateShowFirstTimeSale,             {}},
    {STATE_SHOW_FIRST_TIME_SALE_EXIT,      "ShowFirstTimeSaleExit",        &M::OnStateShowFirstTimeSaleExit,         {STATE_REWARD_BONUS_ENTER}},
    {STATE_REWARD_BONUS_ENTER,             "RewardBonusEnter",             &M::OnStateRewardBonusEnter,              {STATE_REWARD_BONUS_WAIT, STATE_REWARD_BONUS_EXIT}},
    {STATE_REWARD_BONUS_WAIT,              "RewardBonusWait",              &M::OnStateRewardBonusWait,               {}},
    {STATE_REWARD_BONUS_AWARD_ENTER,       "RewardBonusAwardEnter",        &M::OnStateRewardBonusAwardEnter,         {STATE_REWARD_BONUS_AWARD}},
    {STATE_REWARD_BONUS_AWARD,             "RewardBonusAward",             &M::OnStateRewardBonusAward,              {}},
    {STATE_REWARD_BONUS_EXIT,              "RewardBonusExit",              &M::OnStateRewardBonusExit,               {STATE_IDLE_ENTER}},
    {STATE_ERROR_MESSAGE_ENTER,            "ErrorMessageEnter",            &M::OnStateErrorMessageEnter,             {STATE_ERROR_MESSAGE, STATE_IDLE_ENTER}},
    {STATE_ERROR_MESSAGE,                  "ErrorMessage",                 &M::OnStateErrorMessage,                  {STATE_IDLE_ENTER}},
    {STATE_SHOW_NETWORK_POPUP_ENTER,       "ShowNetworkPopupEnter",        &M::OnStateShowNetworkPopupEnter,         {STATE_SHOW_NETWORK_POPUP}},
    {STATE_SHOW_NETWORK_POPUP,             "ShowNetworkPopup",             &M::OnStateShowNetworkPopup,              {}},
    {STATE_SHOW_NETWORK_POPUP_EXIT,        "ShowNetworkPopupExit",         &M::OnStateShowNetworkPopupExit,          {STATE_RESTART_SCENE_ENTER}},
    {STATE_RESTART_SCENE_ENTER,            "RestartSceneEnter",            &M::OnStateRestartSceneEnter,             {STATE_RESTART_SCENE, STATE_NONE}},
    {STATE_RESTART_SCENE,                  "RestartScene",                 &M::OnStateRestartScene,                  {}},
    {STATE_EXIT_MENU_WAIT,                 "ExitMenuWait",                 &M::OnStateExitMenuWait,                  {}},
}}};
// clang-format on

const char* g_pWhatsNewText = "Boosters now last longer and the lobby\nshows your streak of daily visits.";

namespace {

// The layout's positions, design space (x from the left, y from the top).
struct sWedgePosition {
    int x;
    int y;
};
// Index 0 belongs to day 1: BuildLayout pairs entry i with the picture numbered i + 1 and the tag
// kWedgeTagBase + i. These are top left corners, as the wedges are anchored at 0, 1.
constexpr sWedgePosition kWedgePositions[CSceneMenu::kNumWedges] = {
    {768, 598}, {795, 574}, {832, 574}, {867, 574}, {867, 598},
};

// The ticker's band: left of the streak wheel (which starts at x 741), over the bottom bar's strip.
constexpr int kTickerBandRight = 733;
// y grows downwards here, so the top is the smaller number. The band is 44 high and its middle is
// 620, the y that BuildLayout gives the ticker's label and its scroll positions; moving the band
// means changing that 620 too.
constexpr int kTickerBandTop = 598;
constexpr int kTickerBandBottom = 642;

// The middle of the gap between the neighbouring buttons: (288 + 392) / 2 = 340.
constexpr int kNextBonusX = 340;

// Full width of a progress bar made of "ui_bar_white.png" (times the content scale).
constexpr float kExperienceBarFullScale = 1.0f;

// The coin bonus label stays above its button, whatever it says.
constexpr float kBonusLabelWidth = 230.0f;

}  // namespace

eng::Scene* CSceneMenu::scene() {
    return MobBuildScene<CSceneMenu>();
}

CSceneMenu::CSceneMenu() = default;

// onExit clears m_pTickerTape after deleting it, so the first delete does nothing after an
// ordinary exit. The network object is different: it is made once in init, outlives onExit and is
// released here.
CSceneMenu::~CSceneMenu() {
    delete m_pTickerTape;
    delete m_pGameNetwork;
}

bool CSceneMenu::init() {
    if (!CSceneLayer::init()) return false;
    // The free coins' day moves only by the server's confirmed day.
    const unsigned long long today = StateClockConfirmed() ? StateClockToday() : 0;
    // Without a confirmed clock today is 0, and an unsigned 0 is never greater than the stored
    // day, so nothing is reset. With day 100 stored, a confirmed 101 resets both counts once,
    // while 100 or an earlier day leaves them alone.
    if (today > g_dwFreeCoinDay) {
        g_dwFreeCoinDay = today;
        g_nFreeCoinCount = 0;
        g_nIncentivizedAdRewardTotal = 0;
    }
    // Must exist before onEnter, which calls it without a null check.
    m_pGameNetwork = new CMobGameNetwork();
    setBackKeyEnabled(true);
    return true;
}

void CSceneMenu::onEnter() {
    CSceneLayer::onEnter();
    // Forgets a return to the foreground that came before this visit, so that OnFrame does not
    // probe the network on account of it.
    g_bAppEnteredForeground = false;
    m_nTimeAskedReturn = MobForegroundReturnCount();  // the chain asks the time first
    LoadMenuMusic();
    g_nLastCreditsWon = 0;
    char path[256];
    char name[512];
    std::snprintf(name, sizeof name, "%s/%s", g_szAppSoundDir, "ui_generic_btn.ogg");
    CMobFile::GetFileWithResPath(path, name);
    // Paired with the Destroy in onExit. PlayClick tolerates a null sound, so a failed load makes
    // the buttons silent and nothing more.
    m_pClickSound = CMobSoundManager::SharedSoundManager()->Create(path, false);
    g_nMaxBonusCredits = kLobbyMaxBonusCredits;
    // The network object survives onExit, so on a later visit the login may still stand and is not
    // repeated.
    if (!m_pGameNetwork->IsLoggedIn()) m_pGameNetwork->Login();
    // Comes before the Update calls, which write into the labels made here. BuildLayout can stop
    // partway, and those methods therefore test their label or bar for null.
    BuildLayout();
    // UpdateBonusCredits prints this global and does not compute it, so the value has to be set
    // first.
    g_nBonusCredits = CalculateBonusCoins();
    UpdateCreditsAvailable();
    UpdateBonusCredits();
    UpdateLevel();
    UpdateExperience();
    PlayMenuMusic();
    // The handler does not run here: setting the state just picks where the first scheduled frame
    // begins. The server time check leads on to the purchase, online and sale checks in the table
    // before the menu settles in idle.
    m_eState = STATE_CHECK_SERVER_TIME_ENTER;
    scheduleUpdate();
}

// Undoes onEnter in an order that matters. Updates stop first, so no frame meets a half-cleared
// menu; the ticker goes while the label it was created on still exists; then the child nodes go,
// and last the pointers to them are cleared.
void CSceneMenu::onExit() {
    unscheduleUpdate();
    delete m_pTickerTape;
    m_pTickerTape = nullptr;
    if (m_pClickSound) CMobSoundManager::SharedSoundManager()->Destroy(m_pClickSound);
    m_pClickSound = nullptr;
    UnloadSelfPromoFrames();
    m_pSaleStarBurstAction.reset();
    // Everything the layout and the popups made goes, so a new visit starts from a clean menu.
    removeAllChildren(true);
    // These pointers do not own their nodes, which removeAllChildren has just released. They must
    // become null because the rest of the class uses a null test to decide whether a node is
    // there; LoadSaleStarBurst, for one, would otherwise call removeFromParent on a dead sprite at
    // the next visit. A new member that points to a child node belongs in this list.
    m_pMainMenu = nullptr;
    m_pDailyBonusButton = m_pCoinBonusButton = nullptr;
    m_pCreditsLabel = m_pLevelLabel = m_pExperienceLabel = m_pBonusCreditsLabel = m_pNextBonusLabel = nullptr;
    m_pTimedSaleLabel = m_pTickerLabel = m_pStatusLabel = nullptr;
    m_pRewardTitle = m_pRewardText = m_pRewardAmount = nullptr;
    m_pExperienceBar = m_pTimedSaleBackground = m_pSaleStarBurst = m_pFreePlayStarBurst = nullptr;
    m_pActivityIndicator = m_pStreakWheel = m_pStatusBar = nullptr;
    m_pPopupContainer = m_pStatusPopup = m_pMessageBox = m_pNetworkPopup = m_pRewardPopup = m_pHelpBubble =
        nullptr;
    m_pPopupMenu = nullptr;
    m_pErrorBox = nullptr;
    m_pRewardCollect = m_pRewardExit = nullptr;
    // The popups went with the other children, so the flags that say one is open have to go too.
    m_bPopupShowing = m_bHelpPopupShowing = false;
    // Placed after the removal of the children, when the menu's own sprites are gone and no longer
    // use their textures.
    MobPurgeData(MOB_PURGE_TEXTURES);
    CSceneLayer::onExit();
}

void CSceneMenu::OnFrame(float dt) {
    // Returning from the background without network restarts the menu, which then waits behind the
    // network popup. A menu already on its way out is not restarted again. The network is probed once
    // per return: a probe that answers is not repeated every frame (a probe can take a round trip).
    const bool leaving = m_eState == STATE_RESTART_SCENE_ENTER || m_eState == STATE_RESTART_SCENE ||
                         m_eState == STATE_EXIT_MENU_WAIT;
    // The foreground flag stays set after a return, so the return count is what stops repeated
    // probes. With 3 returns counted and 2 recorded the network is probed; if it answers, 3 is
    // recorded and later frames skip this. A failed probe records nothing, but the restart state
    // then makes leaving true and holds off another try.
    if (g_bAppEnteredForeground && !leaving && m_nProbedReturn != MobForegroundReturnCount()) {
        if (MenuIsNetworkReachable())
            m_nProbedReturn = MobForegroundReturnCount();
        else
            m_eState = STATE_RESTART_SCENE_ENTER;
    }
    // Both timers run in every state, so time spent behind a popup or in the starting checks
    // counts as well.
    m_fBonusTimer += dt;
    m_fNagTimer += dt;
    // Runs after the network test, so a restart chosen above is already the current state when the
    // handler is picked, and the interrupted state gets no further turn.
    RunState(dt);
}

void CSceneMenu::onBackKey() {
    if (!g_bAllowBackNav) return;
    // With a popup open, the back key closes it; only the bare lobby leaves the game.
    if (CloseShownPopup()) return;
    // Saved before either way out, since the game may end as soon as control is handed over.
    MobSavePlayerState();
    if (eng::Application* app = eng::Application::instance())
        app->BackButtonPressed();
    else
        eng::Director::instance().end();
}

// ---- Layout -----------------------------------------------------------------------------------------

CMobButton* CSceneMenu::CreateMainButton(const char* pszName, void (CSceneMenu::*pfn)(eng::Ref*)) {
    // Expects a bare name, without folder or extension: "ui_btn_buy" gives
    // "buttons/ui_btn_buy_up.png", "buttons/ui_btn_buy_down.png" and
    // "buttons/ui_btn_buy_disabled.png". The longest form adds 21 characters, so names of up to
    // 106 fit in the 128 bytes; snprintf would cut a longer one, and the path would then name the
    // wrong file.
    char up[128], down[128], disabled[128];
    std::snprintf(up, sizeof up, "buttons/%s_up.png", pszName);
    std::snprintf(down, sizeof down, "buttons/%s_down.png", pszName);
    std::snprintf(disabled, sizeof disabled, "buttons/%s_disabled.png", pszName);
    return CMobButton::createWithFile(MobPath(g_szAppImageResDir, up), MobPath(g_szAppImageResDir, down),
                                      MobPath(g_szAppImageResDir, disabled), this, pfn);
}

CMobButton* CSceneMenu::CreateMachineButton() {
    const MobPath up(g_szGameImageResDir, "ls_machine_up.png");
    const MobPath down(g_szGameImageResDir, "ls_machine_down.png");
    const MobPath disabled(g_szGameImageResDir, "ls_machine_disabled.png");
    // The machine's own art when all three pictures exist, the application's otherwise.
    if (CMobFile::Exists(up) && CMobFile::Exists(down) && CMobFile::Exists(disabled))
        return CMobButton::createWithFile(up, down, disabled, this, &CSceneMenu::PlayButtonCallback);
    // The fallback keeps the same callback, so the button acts alike whichever art it wears. Its
    // pictures come from the application's "buttons" folder through CreateMainButton.
    return CreateMainButton("ui_machine", &CSceneMenu::PlayButtonCallback);
}

// Builds the menu from back to front and returns false at the first piece it cannot do without.
// What was added before that stays attached to the scene and is cleaned up by onExit. The last
// number of each add call is the drawing order, so pieces that overlap depend on it and not on the
// order of the calls.
bool CSceneMenu::BuildLayout() {
    // The game's own background is tried first; the application's is loaded if that one fails, and
    // the layout gives up when both do.
    if (!MobAddImage(this, g_szGameImageResDir, "ls_main_menu_bkgd.png", 0, 68, 0.0f, 1.0f, 0) &&
        !MobAddImage(this, g_szAppImageResDir, "ui_main_menu_bkgd.png", 0, 68, 0.0f, 1.0f, 0))
        return false;

    // The ticker runs in the band left of the streak wheel, clipped to it, its line shrunk to fit there.
    const eng::Vec2 bandLow = MobDesignPoint(0, kTickerBandBottom);
    const eng::Vec2 bandHigh = MobDesignPoint(kTickerBandRight, kTickerBandTop);
    // The rectangle starts at its lower left corner. Design y runs downwards and the engine's
    // upwards, so the band's bottom, 642, gives the low corner and its top, 598, the high one;
    // swapped, the height would be negative.
    CMobClippingNode* tickerBand = CMobClippingNode::create(
        eng::Rect(bandLow.x, bandLow.y, bandHigh.x - bandLow.x, bandHigh.y - bandLow.y));
    if (!tickerBand) return false;
    addChild(tickerBand, 2008);
    // Made a child of the clipping node and not of the scene, since clipping applies to the node's
    // children. Without that the text would run across the streak wheel.
    m_pTickerLabel =
        MobAddShadowLabel(tickerBand, "calibri_bold_white_36.fnt", "", 512, 620, 0.5f, 0.5f, 2008);
    if (!m_pTickerLabel) return false;
    m_pTickerLabel->setVisible(false);
    m_pTickerTape = CMobTickerTape::create(m_pTickerLabel);
    if (!m_pTickerTape) return false;
    // The positions are 1245 to the right of the band, 366 at its middle and -512 to the left. The
    // text is centred on its position and held to 709 wide by the next call, so it reaches at most
    // about 355 to each side: at 1245 it begins near 890, past the edge at 733, and at -512 it
    // ends near -157. It is thus fully hidden at both ends.
    m_pTickerTape->SetScrollPositions(620, kTickerBandRight + 512, kTickerBandRight / 2, -512);
    m_pTickerTape->SetMaxWidth(kTickerBandRight - 24.0f);

    m_pTimedSaleBackground =
        MobAddImage(this, g_szAppImageResDir, "ui_sale_time_bkgd.png", 70, 100, 0.0f, 0.5f, 2005);
    m_pTimedSaleLabel = MobAddShadowLabel(this, "calibri_bold_white_36.fnt", "", 196, 100, 0.5f, 0.5f, 2006);
    if (!m_pTimedSaleBackground || !m_pTimedSaleLabel) return false;
    m_pTimedSaleBackground->setVisible(false);
    m_pTimedSaleLabel->setVisible(false);

    LoadSaleStarBurst();
    m_pFreePlayStarBurst =
        MobAddImage(this, g_szAppImageResDir, "ui_free_play_starburst.png", 512, 520, 0.5f, 0.5f, 2020);
    if (!m_pFreePlayStarBurst) return false;
    // OnStateIdle repeats this test, but the starting checks run before idle is reached, so the
    // picture needs its right visibility from the start.
    m_pFreePlayStarBurst->setVisible(g_dwFreePlayTimeRemaining != 0);

    // The experience bar is a stack: black backing at 2001, bar at 2002, the top dash at 2003 and
    // the text at 2004. The bar sits 2 units inside the backing and is anchored at its left edge,
    // so the scaling in UpdateExperience makes it grow to the right.
    addChild(CMobSprite::CreateTexture(754, 6, 264, 56, 0, 0, 0, 255), 2001);
    m_pExperienceBar = MobAddImage(this, g_szAppImageResDir, "ui_bar_white.png", 756, 8, 0.0f, 1.0f, 2002);
    if (!m_pExperienceBar) return false;
    m_pExperienceBar->setColor(eng::Color3B(255, 0, 0));

    if (!MobAddImage(this, g_szAppImageResDir, "ui_dash_top.png", 0, 0, 0.0f, 1.0f, 2003) ||
        !MobAddImage(this, g_szAppImageResDir, "ui_main_menu_dash_bottom.png", 0, 625, 0.0f, 1.0f, 0))
        return false;

    CMobButton* buy = CreateMainButton("ui_btn_buy", &CSceneMenu::BuyButtonCallback);
    CMobButton* settings = CreateMainButton("ui_btn_settings", &CSceneMenu::OptionsButtonCallback);
    CMobButton* machine = CreateMachineButton();
    CMobButton* share = CreateMainButton("ui_btn_share", &CSceneMenu::ShareButtonCallback);
    CMobButton* daily = CreateMainButton("ui_btn_dailybonus", &CSceneMenu::MoreGamesCallback);
    CMobButton* coin = CreateMainButton("ui_btn_coinbonus", &CSceneMenu::CoinBonusCallback);
    // All six are tested before use. The item list given to the menu below ends at its nullptr, so
    // a missing button would also cut off the ones after it.
    if (!buy || !settings || !machine || !share || !daily || !coin) return false;
    MobSetNodePosAnchorScaleContent(buy, 277, 2, 0.0f, 1.0f, 1.0f, 1.0f);
    MobSetNodePosAnchorScaleContent(settings, 644, 1, 0.0f, 1.0f, 1.0f, 1.0f);
    MobSetNodePosAnchorScaleContent(machine, 512, 364, 0.5f, 0.5f, 1.0f, 1.0f);
    machine->setShortcutKeys({eng::key::kEnter, eng::key::kSpace});
    MobSetNodePosAnchorScaleContent(share, 42, 646, 0.0f, 1.0f, 1.0f, 1.0f);
    MobSetNodePosAnchorScaleContent(daily, 392, 646, 0.0f, 1.0f, 1.0f, 1.0f);
    MobSetNodePosAnchorScaleContent(coin, 752, 706, 0.0f, 1.0f, 1.0f, 1.0f);
    // Off until EnableAllButtons runs on the way into idle and finds the spin due.
    daily->setEnabled(false);
    coin->setEnabled(CalculateBonusCoins() > 9);
    m_pMainMenu = CMobMenu::menuWithItems(buy, settings, machine, share, daily, coin, nullptr);
    if (!m_pMainMenu) return false;
    // With the menu at the origin, the positions given to the buttons above hold for the whole
    // scene.
    m_pMainMenu->setPosition(0.0f, 0.0f);
    addChild(m_pMainMenu, 2005);
    m_pDailyBonusButton = daily;
    m_pCoinBonusButton = coin;

    m_pStreakWheel =
        MobAddImage(this, g_szAppImageResDir, "ui_coin_bonus_wheel.png", 741, 548, 0.0f, 1.0f, 2006);
    if (!m_pStreakWheel) return false;
    for (int i = 0; i < kNumWedges; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "ui_coin_bonus_wedge%d.png", i + 1);
        CMobSprite* wedge = CMobSprite::create(MobPath(g_szAppImageResDir, file));
        if (!wedge) return false;
        MobSetNodePosAnchorScaleContent(wedge, kWedgePositions[i].x, kWedgePositions[i].y, 0.0f, 1.0f, 1.0f,
                                        1.0f);
        // A streak of 3 lights wedges 1 to 3, 0 lights none, and a streak of 5 or more lights the
        // whole wheel.
        wedge->setVisible(i + 1 <= g_nNumConsecutiveDays);
        // The tag is how GetWedge finds the wedge later, as no pointer to it is kept. Order 2007
        // puts it just above the wheel at 2006.
        addChild(wedge, 2007, kWedgeTagBase + i);
    }

    m_pCreditsLabel = MobAddShadowLabel(this, "hatten_white_36.fnt", "0", 254, 14, 1.0f, 1.0f, 2004);
    m_pLevelLabel = MobAddShadowLabel(this, "hatten_white_30.fnt", "Level 1", 848, 17, 1.0f, 1.0f, 2004);
    m_pExperienceLabel =
        MobAddShadowLabel(this, "hatten_40_white_stroke_black.fnt", "0.00%", 940, 35, 0.5f, 0.5f, 2004);
    m_pBonusCreditsLabel = MobAddShadowLabel(this, "hatten_white_36.fnt", "0", 870, 680, 0.5f, 0.5f, 1);
    // The countdown stands in the gap between SHARE (to x 288) and DAILY SPIN (from x 392).
    m_pNextBonusLabel =
        MobAddShadowLabel(this, "hatten_40_white_stroke_black.fnt", "", kNextBonusX, 703, 0.5f, 0.5f, 1);
    if (!m_pCreditsLabel || !m_pLevelLabel || !m_pExperienceLabel || !m_pBonusCreditsLabel ||
        !m_pNextBonusLabel)
        return false;
    // Together with the anchor on the right edge this fixes the last digit in place, so a longer
    // number grows to the left.
    m_pCreditsLabel->setAlignment(eng::TextAlignment::Right);
    m_pLevelLabel->setAlignment(eng::TextAlignment::Right);
    m_pNextBonusLabel->setAlignment(eng::TextAlignment::Center);
    // Repeats the position because the helper sets position, anchor and scale together. The
    // centred anchor makes the text shrink to two thirds around the same point.
    MobSetNodePosAnchorScaleCommon(m_pNextBonusLabel, kNextBonusX, 703, 0.5f, 0.5f, 2.0f / 3.0f, 2.0f / 3.0f);

    // Order 9000 puts it above everything else built here; it stays hidden until it is needed.
    m_pActivityIndicator =
        MobAddImage(this, g_szAppImageCommonDir, "ui_activity_indicator.png", 512, 384, 0.5f, 0.5f, 9000);
    if (!m_pActivityIndicator) return false;
    m_pActivityIndicator->setVisible(false);
    return true;
}

// Can be called again when the sale changes: the old picture and its action are dropped first, so
// two bursts never overlap. A picture that fails to load leaves the pointer null and does not make
// BuildLayout fail.
void CSceneMenu::LoadSaleStarBurst() {
    if (m_pSaleStarBurst) m_pSaleStarBurst->removeFromParent(true);
    m_pSaleStarBurst = nullptr;
    m_pSaleStarBurstAction.reset();
    static const char* const kBursts[] = {"store/ui_store_sale_burst.png", "store/ui_store_sale_burst_2x.png",
                                          "store/ui_store_sale_burst_3x.png"};
    // Types 1, 2 and 3 pick entries 0, 1 and 2 of the table. Any other value means no burst, and
    // this test also keeps the index below within the array.
    if (g_eSaleType < 1 || g_eSaleType > 3) return;
    m_pSaleStarBurst =
        MobAddImage(this, g_szAppImageResDir, kBursts[g_eSaleType - 1], 400, 32, 0.5f, 0.5f, 2006);
    if (!m_pSaleStarBurst) return;
    const float content = MobLib::g_fContentScaleX;
    // The pulse's own size from the first frame: the picture is drawn for a sale's popup, at twice this.
    m_pSaleStarBurst->setScale(0.5f * content);
    // One round takes a second: 0.4 to shrink, 0.2 to rest and 0.4 to grow back. It ends at the
    // 0.5 it started from, so the endless repeat shows no jump. ScaleTo sets absolute sizes, hence
    // the content scale in both targets.
    eng::Sequence* pulse =
        eng::Sequence::create({eng::ScaleTo::create(0.4f, 0.4f * content), eng::DelayTime::create(0.2f),
                               eng::ScaleTo::create(0.4f, 0.5f * content)});
    m_pSaleStarBurstAction = eng::RepeatForever::create(pulse);
    m_pSaleStarBurst->runAction(m_pSaleStarBurstAction.get());
}

eng::Node* CSceneMenu::GetWedge(int nDay) const {
    // Days count from 1 while tags count from 0, so day 3 is the tag kWedgeTagBase + 2. Days
    // outside the wheel give nullptr, which callers have to expect.
    if (nDay < 1 || nDay > kNumWedges) return nullptr;
    return getChildByTag(kWedgeTagBase + nDay - 1);
}

// ---- Labels and buttons -----------------------------------------------------------------------------

void CSceneMenu::UpdateCreditsAvailable() {
    if (!m_pCreditsLabel) return;
    char text[kCreditsStringSize];
    m_pCreditsLabel->setString(FormatCreditsString(MoneyBalance(), text, false, true));
}

void CSceneMenu::UpdateBonusCredits() {
    // Remembers which of the two texts was chosen. The label does not follow the clock by itself:
    // once the time is confirmed, the waiting text stays until this method runs again.
    m_bBonusShownConfirmed = StateClockConfirmed();
    if (!m_pBonusCreditsLabel) return;
    char text[kCreditsStringSize];
    m_pBonusCreditsLabel->setString(m_bBonusShownConfirmed
                                        ? FormatCreditsString(g_nBonusCredits, text, false, false)
                                        : kWaitingForTimeText);
    // Has to follow setString, as the scale needed depends on the width of the new text.
    MobFitLabel(m_pBonusCreditsLabel, 870, 680, 0.5f, 0.5f, 1.0f, kBonusLabelWidth);
}

void CSceneMenu::UpdateLevel() {
    if (!m_pLevelLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", GetLevel());
    m_pLevelLabel->setString(text);
}

void CSceneMenu::UpdateExperience() {
    // At the highest level the bar is simply full and the experience is not consulted. Otherwise
    // 37.5, for example, shows as "37.50%" and gives the bar 0.375 of its full width, times the
    // content scale.
    const float percent = g_bReachedMaxLevel ? 100.0f : CalculateExperienceBarPercent(GetExperience());
    if (m_pExperienceLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", percent);
        m_pExperienceLabel->setString(text);
    }
    if (m_pExperienceBar)
        m_pExperienceBar->setScaleX(kExperienceBarFullScale * MobLib::g_fContentScaleX * percent / 100.0f);
}

void CSceneMenu::EnableAllButtons() {
    // Turns everything on first and then takes back the two buttons that have conditions of their
    // own; the other order would undo those conditions.
    MobSetMenuEnabled(m_pMainMenu, true);
    // Needs both a confirmed clock and at least 1000 coins: 999 turns the button off, 1000 leaves
    // it on, and without a confirmed time it is off whatever the amount.
    if (m_pCoinBonusButton && (CalculateBonusCoins() < 1000 || !StateClockConfirmed()))
        m_pCoinBonusButton->setEnabled(false);
    // The daily wheel's button by the same rule as its countdown, not on until the next second.
    if (m_pDailyBonusButton && !DailySpinDue()) m_pDailyBonusButton->setEnabled(false);
    m_bButtonsEnabled = true;
}

void CSceneMenu::DisableAllButtons() {
    MobSetMenuEnabled(m_pMainMenu, false);
    m_bButtonsEnabled = false;
}

void CSceneMenu::PlayClick() {
    if (m_pClickSound) m_pClickSound->Play(false);
}

// ---- Idle and the states that pass straight on ------------------------------------------------------

void CSceneMenu::OnStateIdleEnter(float) {
    // Done once on the way into idle and not in every frame. States that disabled the buttons
    // should therefore return through here, not straight to STATE_IDLE.
    EnableAllButtons();
    m_eState = STATE_IDLE;
}

void CSceneMenu::OnStateIdle(float dt) {
    UpdateServerTimeCheck(dt);
    UpdateTimedSale();
    // A popup now owns the menu, so the countdowns, nags and help bubbles below must not go on as
    // if it were still idle.
    if (m_eState != STATE_IDLE) return;  // the day roll-over opened the reward popup
    UpdateNextSpinTime(dt);
    UpdateFreePlayTimer();
    // Follows UpdateFreePlayTimer so that the picture and the timer agree within the same frame.
    if (m_pFreePlayStarBurst) m_pFreePlayStarBurst->setVisible(g_dwFreePlayTimeRemaining != 0);
    if (m_pTickerTape) m_pTickerTape->UpdateTickerTape();
    UpdateNagSchedule();
    RefreshCoinBonus();
    UpdateHelpBubbles(dt);
}

// States 3, 4, 6, 14, 24 to 26 and 29 are named in the table but no transition enters them.
void CSceneMenu::OnStateShowRewardEnter(float) {}
// The empty bodies are there because s_States takes their addresses. None of them writes m_eState,
// so a transition into one would hold the menu there until something else changed the state.
void CSceneMenu::OnStateShowReward(float) {}
void CSceneMenu::OnStateShowInterstitial(float) {}
void CSceneMenu::OnStateDisplayPurchaseMessageExit(float) {}
void CSceneMenu::OnStateNotOnlinePopupEnter(float) {}
void CSceneMenu::OnStateNotOnlinePopup(float) {}
void CSceneMenu::OnStateNotOnlinePopupExit(float) {}
void CSceneMenu::OnStateNoInternetPopupExit(float) {}

// The game shows no interstitials: the lobby passes straight on.
void CSceneMenu::OnStateShowInterstitialEnter(float) {
    // Goes through the enter state and not to STATE_IDLE, so that the buttons are enabled again.
    m_eState = STATE_IDLE_ENTER;
}

// Empty on purpose: the state holds the menu still while it is being left. It writes no next
// state, and OnFrame counts it as leaving, so a lost network cannot restart the menu at this
// point.
void CSceneMenu::OnStateExitMenuWait(float) {}
