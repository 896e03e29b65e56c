// The lobby's start-up chain: server time, status, update, news, preset sale, store sale, purchase
// result, first-time sale and reward, then idle; the four-hour rule; the update popups; the network
// popup and the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/flow/SceneFactory.h"
#include "data/net/CMobNetDownload.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/store/MobStore.h"
#include "tests/lobby/MenuTestSupport.h"

namespace {

using namespace menutest;

// The tests tap this point blindly, so it holds only while the popup shows the picture that
// BeforeLaunch copies; a picture of another size would move the button.
constexpr scenetest::DesignPoint kNewsCloseButton{620, 342};  // the x of the 256 x 128 news picture

// Each test writes the status or update file it needs, plays frames until the lobby reaches a
// state and compares the states passed on the way. Where a whole trace is compared, an added,
// missing or reordered state fails the test.
class MenuStartupTest : public MenuTest {
protected:
    void BeforeLaunch() override {
        // The status files below name this picture in their news lines, so it keeps the same file
        // name. copy_file with its default options throws if the target already exists, so it can
        // run only once per folder.
        fs::copy_file(fs::path(TORVANE_SOURCE_DIR) / "server" / "news_welcome.png",
                      m_root.path() / "news_welcome.png");
        MenuTest::BeforeLaunch();
    }
    // Leaves the lobby and comes back to a new one, as the other screens do.
    void ReenterMenu() {
        // The frame after replaceScene brings the new lobby up before the caller looks at it; the
        // short chain below starts its trace right after this and expects the time check as its
        // first entry.
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_MENU));
        Frame();
    }
    // A missing menu counts as 0 items, so a popup that never opened fails the comparison instead
    // of crashing the test.
    int MenuItemCount(eng::Menu* menu) const { return menu ? static_cast<int>(menu->getChildrenCount()) : 0; }
};

TEST_F(MenuStartupTest, FullChainWithSaleAndNewsThenStraightToThePurchaseCheckWithinFourHours) {
    // The sale line sets g_eSaleType to 2, and the news line gives number 1, the picture and a
    // type but no link. Together they bring up the news popup, the star burst, the ticker text and
    // the coin sale popup checked below.
    WriteServerFile("and_status.txt", "version,1\nonline\nsale,2\nnews,1,news_welcome.png,news\n");
    std::vector<int> trace =
        TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_SHOW_NEWS_POPUP); }, 40.0f);
    const std::vector<int> toNews = {
        M::STATE_CHECK_SERVER_TIME_ENTER,   M::STATE_CHECK_SERVER_TIME,   M::STATE_CHECK_SERVER_TIME_EXIT,
        M::STATE_CHECK_ONLINE_STATUS_ENTER, M::STATE_CHECK_ONLINE_STATUS, M::STATE_CHECK_ONLINE_STATUS_EXIT,
        M::STATE_CHECK_FOR_UPDATE_ENTER,    M::STATE_CHECK_FOR_UPDATE,    M::STATE_CHECK_FOR_UPDATE_EXIT,
        M::STATE_SHOW_NEWS_POPUP_ENTER,     M::STATE_SHOW_NEWS_POPUP};
    // An ASSERT, since every later tap relies on the news popup being up.
    ASSERT_EQ(trace, toNews);
    EXPECT_TRUE(g_bServerTimeValid);
    EXPECT_EQ(g_eSaleType, 2);
    EXPECT_EQ(g_nLastNewsNum, 1);
    // The check time is stamped with the present, and the four-hour rule counts from it. The rate
    // and share stamps are set in the past instead: 79200 s is 22 hours back and 252000 s is 70
    // hours back.
    const unsigned long long now = GetTimeInSeconds();
    EXPECT_NEAR(static_cast<double>(g_dwCheckForUpdateTime), static_cast<double>(now), 2.0);
    EXPECT_NEAR(static_cast<double>(g_dwRatePopupTime), static_cast<double>(now - 79200), 1.0);
    EXPECT_NEAR(static_cast<double>(g_dwSharePopupTime), static_cast<double>(now - 252000), 1.0);
    CSceneMenu* menu = Menu();
    ASSERT_NE(menu->GetPopupMenu(), nullptr);
    EXPECT_EQ(MenuItemCount(menu->GetPopupMenu()), 1)
        << "a news item without a link has only its close button";
    EXPECT_NE(menu->GetSaleStarBurst(), nullptr);
    EXPECT_EQ(Text(menu->GetTickerTape()->GetLabel()),
              "2x Coin Sale for a limited time.  Get your extra coins now");
    // The lobby's own buttons stay off while the start-up popups are up; they are on again once
    // the chain reaches idle.
    EXPECT_FALSE(menu->AreButtonsEnabled());

    TapAndStep(kNewsCloseButton);
    trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_DISPLAY_STORE_SALE_POPUP); });
    // (The frame of a tap also runs the state its button chose: the news exit is passed at once.)
    const std::vector<int> toSale = {
        M::STATE_SHOW_PRESET_SALE_POPUP_ENTER,   M::STATE_SHOW_PRESET_SALE_POPUP_EXIT,
        M::STATE_CHECK_FOR_STORE_SALE_ENTER,     M::STATE_CHECK_FOR_STORE_SALE,
        M::STATE_DISPLAY_STORE_SALE_POPUP_ENTER, M::STATE_DISPLAY_STORE_SALE_POPUP};
    // The preset sale goes from its enter state straight to its exit, without a popup of its own,
    // and the store sale check follows it.
    ASSERT_EQ(trace, toSale);
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_COIN_SALE);

    TapAndStep(kNagCloseButton);
    trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); });
    // A sale is running, so no first-time sale; nothing is pending, so no reward popup.
    const std::vector<int> toIdle = {M::STATE_CHECK_FOR_STORE_SALE_EXIT,
                                     M::STATE_CHECK_FOR_PURCHASE_ENTER,
                                     M::STATE_CHECK_FOR_PURCHASE_EXIT,
                                     M::STATE_REWARD_BONUS_ENTER,
                                     M::STATE_REWARD_BONUS_EXIT,
                                     M::STATE_IDLE_ENTER,
                                     M::STATE_IDLE};
    ASSERT_EQ(trace, toIdle);
    EXPECT_TRUE(Menu()->AreButtonsEnabled());
    // Both files were fetched once over the whole chain. The count for the status file is compared
    // again after the return to the lobby.
    EXPECT_EQ(ServerRequests("name=and_status.txt"), 1);
    EXPECT_EQ(ServerRequests("name=and_update.txt"), 1);

    // Back in the lobby within four hours: from the server time straight to the purchase check.
    Play(5.0f);
    // The answer is set before the new lobby exists, because its chain opens with the time check.
    AnswerGameClock();
    ReenterMenu();
    trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); });
    const std::vector<int> shortChain = {M::STATE_CHECK_SERVER_TIME_ENTER,
                                         M::STATE_CHECK_SERVER_TIME,
                                         M::STATE_CHECK_SERVER_TIME_EXIT,
                                         M::STATE_CHECK_FOR_PURCHASE_ENTER,
                                         M::STATE_CHECK_FOR_PURCHASE_EXIT,
                                         M::STATE_REWARD_BONUS_ENTER,
                                         M::STATE_REWARD_BONUS_EXIT,
                                         M::STATE_IDLE_ENTER,
                                         M::STATE_IDLE};
    EXPECT_EQ(trace, shortChain);
    // The count is still 1, so the second lobby did not fetch the status file, while the time was
    // asked once by each of the two lobbies.
    EXPECT_EQ(ServerRequests("name=and_status.txt"), 1);
    EXPECT_EQ(ServerRequests("GET /time/now.asp"), 2);
}

TEST_F(MenuStartupTest, NewsIsShownOncePerNumber) {
    WriteServerFile("and_status.txt", "online\nnews,1,news_welcome.png,news\n");
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NEWS_POPUP, 40.0f));
    TapAndStep(kNewsCloseButton);
    ASSERT_TRUE(PlayToIdle());
    // The first case below depends on this 1: it offers number 1 again and expects no popup.
    ASSERT_EQ(g_nLastNewsNum, 1);

    // The cases run in order and each starts from the number the one before left: 1 is not shown
    // again, 2 is shown and stored, 2 is then refused, and 3 is shown from a link_news line.
    // Reordering them changes the expected results.
    struct Case {
        const char* status;
        bool shown;
        int lastNews;
    } cases[] = {
        {"online\nnews,1,news_welcome.png,news\n", false, 1},  // the same number again
        {"online\nnews,2,news_welcome.png,news\n", true, 2},
        {"online\nnews,2,news_welcome.png,news\n", false, 2},
        {"online\nlink_news,3,news_welcome.png,news,http://127.0.0.1/offer\n", true, 3},
    };
    for (const Case& c : cases) {
        WriteServerFile("and_status.txt", c.status);
        // With the stamp of the previous round the four-hour rule would skip the status file. The
        // two cases that expect news would then fail, and the other two would pass without testing
        // anything.
        g_dwCheckForUpdateTime = 0;  // the checks are due again
        ReenterMenu();
        bool shown = false;
        ASSERT_TRUE(PlayUntil([&] {
            // The flag latches, so the wait ends at the news popup or at idle, whichever comes
            // first. Reaching idle without the popup leaves it false, which is the result for a
            // repeated number.
            shown = shown || IsShowing("CSceneMenu", M::STATE_SHOW_NEWS_POPUP);
            return shown || IsShowing("CSceneMenu", M::STATE_IDLE);
        })) << c.status;
        EXPECT_EQ(shown, c.shown) << c.status;
        EXPECT_EQ(g_nLastNewsNum, c.lastNews) << c.status;
        // The tap is made only when the popup is up; otherwise it would land on the lobby itself.
        // Each round must end in idle before the next one replaces the scene.
        if (shown) TapAndStep(kNewsCloseButton);
        ASSERT_TRUE(PlayToIdle()) << c.status;
    }
}

TEST_F(MenuStartupTest, NewsLinkGoButtonOpensTheLinkThenTheChainGoesOn) {
    // A link_news line carries a fifth field, the address, and that adds the go button to the
    // popup.
    WriteServerFile("and_status.txt", "online\nlink_news,4,news_welcome.png,news,https://example.org/news\n");
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NEWS_POPUP, 40.0f));
    EXPECT_EQ(MenuItemCount(Menu()->GetPopupMenu()), 2) << "go and close";
    // Cleared just before the tap, so the single OpenURL counted below can only come from the go
    // button.
    m_host.ClearRecords();
    TapAndStep({512, 490});  // go, below the picture
    std::vector<int> trace =
        TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_SHOW_PRESET_SALE_POPUP_ENTER); });
    // The link state leads into the same exit state that closing uses, so opening a link does not
    // cut the rest of the chain short.
    EXPECT_EQ(trace, (std::vector<int>{M::STATE_SHOW_NEWS_LINK, M::STATE_SHOW_NEWS_POPUP_EXIT,
                                       M::STATE_SHOW_PRESET_SALE_POPUP_ENTER}));
    const auto opened = m_host.CallsTo("OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0].args[0]), "https://example.org/news");
}

TEST_F(MenuStartupTest, WithoutSaleOrPurchaseTheFirstTimeSaleIsOffered) {
    // The offer needs both conditions: no purchase made, set here before the chain runs, and no
    // sale running. The first test has a sale and passes this offer by.
    g_bMadePurchase = false;
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_FIRST_TIME_SALE, 40.0f));
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_FIRST_TIME_SALE);
    // The flag is already down while the popup is still up, not only after it is closed.
    EXPECT_FALSE(g_bShowFirstTimeSale);
    TapAndStep(kNagCloseButton);
    const std::vector<int> trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); });
    EXPECT_EQ(trace, (std::vector<int>{M::STATE_REWARD_BONUS_ENTER, M::STATE_REWARD_BONUS_EXIT,
                                       M::STATE_IDLE_ENTER, M::STATE_IDLE}));
}

TEST_F(MenuStartupTest, StatusFileWithoutOnlineSkipsTheUpdateCheck) {
    WriteServerFile("and_status.txt", "version,1\nsale,1\n");
    const std::vector<int> trace =
        TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_CHECK_FOR_PURCHASE_ENTER); }, 40.0f);
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(trace.size(), 2u);
    // Without an online line the chain jumps from the status exit to the purchase check, passing
    // by the update, the news and both sale checks, even though the file names a sale.
    EXPECT_EQ(trace[trace.size() - 2], M::STATE_CHECK_ONLINE_STATUS_EXIT);
    EXPECT_EQ(ServerRequests("name=and_update.txt"), 0);
    EXPECT_EQ(Menu()->GetStatusBar(), nullptr) << "the status popup is closed";
}

TEST_F(MenuStartupTest, CompletedPurchaseIsThankedBeforeTheRest) {
    // Playing stops at the enter state, so the result planted next is in place when the purchase
    // check looks for it.
    ASSERT_TRUE(PlayToMenu(M::STATE_CHECK_FOR_PURCHASE_ENTER, 40.0f));
    CMobStore::m_nTransactionStatus = CMobStore::TRANSACTION_PURCHASED;
    ASSERT_TRUE(PlayToMenu(M::STATE_DISPLAY_PURCHASE_MESSAGE));
    // The result is taken back to none as the message comes up, while the box is still open, so
    // the same purchase is not found again later.
    EXPECT_EQ(CMobStore::m_nTransactionStatus.load(), CMobStore::TRANSACTION_NONE);
    ASSERT_NE(Menu()->GetMessageBox(), nullptr);
    Play(2.0f);
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_DISPLAY_PURCHASE_MESSAGE)) << "the box waits for its button";
    TapAndStep(kMessageBoxButton);
    EXPECT_EQ(Menu()->GetMessageBox(), nullptr);
    EXPECT_TRUE(PlayToIdle());
}

// ---- Update file ------------------------------------------------------------------------------------

TEST_F(MenuStartupTest, ForcedUpdatePopupCannotBeClosed) {
    WriteServerFile("and_update.txt", "version,1\nsoftware,forced,5\n");  // this build reads as 0
    // The wait is on the popup and not on a state, because the lobby sits in its idle state behind
    // it. Menu() is tested first since the lobby may not be up yet.
    ASSERT_TRUE(
        PlayUntil([&] { return Menu() && Menu()->GetNagPopup() == MENU_POPUP_FORCED_UPDATE; }, 40.0f));
    EXPECT_EQ(State(), M::STATE_IDLE);
    EXPECT_EQ(MenuItemCount(Menu()->GetPopupMenu()), 1) << "only the update button, no close button";

    m_host.ClearRecords();
    TapAndStep(kNagActionButton);  // update: opens the store page, the popup stays
    const auto opened = m_host.CallsTo("OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0].args[0]),
              "https://play.google.com/store/apps/details?id=rer.evazurudari.zizavevovozoraved");
    // Taps where a close button would be and on three of the lobby's own buttons; none may close
    // the popup or leave the lobby.
    for (scenetest::DesignPoint p : {kNagCloseButton, kMachineButton, kBuyButton, kDailyBonusButton})
        TapAndStep(p);
    Play(35.0f);  // the nag schedule and the daily countdown have run meanwhile
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_IDLE));
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_FORCED_UPDATE);
    // The idle state's refresh turns these two on when their bonus is due, so they must still be
    // off after 35 seconds of idling.
    EXPECT_FALSE(Menu()->GetDailyBonusButton()->isEnabled());
    EXPECT_FALSE(Menu()->GetCoinBonusButton()->isEnabled());
}

TEST_F(MenuStartupTest, OptionalUpdatePopupClosesIntoTheNewsCheck) {
    WriteServerFile("and_update.txt", "version,1\nsoftware,optional,5\n");
    ASSERT_TRUE(
        PlayUntil([&] { return Menu() && Menu()->GetNagPopup() == MENU_POPUP_OPTIONAL_UPDATE; }, 40.0f));
    EXPECT_EQ(MenuItemCount(Menu()->GetPopupMenu()), 2) << "update and close";
    TapAndStep(kNagCloseButton);
    const std::vector<int> trace =
        TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_SHOW_PRESET_SALE_POPUP_ENTER); });
    // With no news in the status file, closing goes straight to the news exit and on down the
    // chain; the update popup takes the place of the news popup without ending the start-up.
    EXPECT_EQ(trace,
              (std::vector<int>{M::STATE_SHOW_NEWS_POPUP_EXIT, M::STATE_SHOW_PRESET_SALE_POPUP_ENTER}));
}

TEST_F(MenuStartupTest, UpdateBarTracksTheDownloadsPercent) {
    // The chain is finished first, so the popup can be opened by hand and the state method called
    // directly, with no frames played in between that could move the bar.
    ASSERT_TRUE(PlayToIdle(40.0f));
    CSceneMenu* menu = Menu();
    menu->ShowUpdateSlotsPopup();
    ASSERT_NE(menu->GetStatusBar(), nullptr);
    // Hold the check open, with no transfer to report its own progress meanwhile.
    CMobNetDownload::SetDownloadProgressCallBack(nullptr, nullptr);
    // While busy is set the check does not finish, so each call below only redraws the bar.
    g_pAppcelerator->m_bBusy = true;
    const float full = 1.1818f * MobLib::g_fContentScaleX;
    const struct {
        float percent;
        float fraction;
    } cases[] = {{0.0f, 0.1f}, {25.0f, 0.35f}, {50.0f, 0.6f}, {89.0f, 0.99f}, {90.0f, 1.0f}, {100.0f, 1.0f}};
    // The bar starts at a tenth and adds the percent, capped at full: 25% gives 0.1 + 0.25 = 0.35,
    // 89% gives 0.99, and 90% and 100% both give 1.0.
    for (const auto& c : cases) {
        g_pAppcelerator->m_fProgress = c.percent;
        menu->OnStateCheckForUpdate(1.0f / 60.0f);
        EXPECT_NEAR(menu->GetStatusBar()->getScaleX(), c.fraction * full, 1e-4) << c.percent << "%";
    }
    // Ends the held check and closes the popup opened by hand, so neither outlives the test.
    g_pAppcelerator->m_bBusy = false;
    menu->HideUpdateSlotsPopup();
}

TEST_F(MenuStartupTest, StatusBarGrowsOverTheFirstTwoSeconds) {
    ASSERT_TRUE(PlayToMenu(M::STATE_CHECK_ONLINE_STATUS, 40.0f));
    ASSERT_NE(Menu()->GetStatusLabel(), nullptr);
    EXPECT_EQ(Text(Menu()->GetStatusLabel()), "CHECKING SERVER STATUS");
    const float full = 1.1818f * MobLib::g_fContentScaleX;
    // Whatever the file does meanwhile, the check lasts at least two seconds.
    for (float at : {0.5f, 1.0f, 1.5f}) {
        // Thirty steps of 1/60 s make half a second, so the rounds land at 0.5, 1.0 and 1.5 s and
        // the bar at 0.25, 0.5 and 0.75 of its full width. One frame grows it by about 0.8% of
        // that width, so the 1% tolerance allows one frame of offset but not two.
        m_driver->step(1.0f / 60.0f, 30);
        EXPECT_NEAR(Menu()->GetStatusBar()->getScaleX(), at / 2.0f * full, 0.01f * full) << at << " s";
        EXPECT_EQ(State(), M::STATE_CHECK_ONLINE_STATUS);
    }
}

// ---- Network --------------------------------------------------------------------------------------

TEST_F(MenuStartupTest, NoNetworkShowsTheNetworkPopupAndItsButtonRestartsTheMenu) {
    // Set before the first lobby appears, so the chain stops before its time check.
    SetReachable(false);
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NETWORK_POPUP, 20.0f));
    CSceneMenu* first = Menu();
    ASSERT_NE(first->GetNetworkPopup(), nullptr);
    // The title is found by its position among the popup's children, so adding a child before it
    // breaks this check.
    EXPECT_EQ(Text(dynamic_cast<CMobShadowLabelBMFont*>(first->GetNetworkPopup()->getChildren()[2])),
              "NO NETWORK CONNECTION");
    EXPECT_FALSE(g_bServerTimeValid);
    EXPECT_FALSE(first->AreButtonsEnabled());
    // The bare prefix matches every GET request, whatever its path.
    EXPECT_EQ(ServerRequests("GET "), 0) << "nothing is asked without network";

    // Still no network: the restarted menu stops behind the popup again.
    TapAndStep(kNetworkOkayButton);
    std::vector<int> trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_SHOW_NETWORK_POPUP); });
    // The restart passes through one state of the old menu, then the new one goes directly to its
    // popup; no time check appears between them.
    EXPECT_EQ(trace, (std::vector<int>{M::STATE_RESTART_SCENE_ENTER, M::STATE_SHOW_NETWORK_POPUP}));

    // The network is back: the next restart runs the chain.
    SetReachable(true);
    TapAndStep(kNetworkOkayButton);
    trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); }, 40.0f);
    // Checked first because front() and back() must not be called on an empty vector.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace.front(), M::STATE_RESTART_SCENE_ENTER);
    EXPECT_NE(std::find(trace.begin(), trace.end(), M::STATE_CHECK_ONLINE_STATUS), trace.end());
    EXPECT_EQ(trace.back(), M::STATE_IDLE);
    EXPECT_TRUE(g_bServerTimeValid);
}

TEST_F(MenuStartupTest, ReturningToTheForegroundWithoutNetworkRestartsTheMenu) {
    ASSERT_TRUE(PlayToIdle(40.0f));
    CSceneMenu* first = Menu();
    // With network, the return changes nothing, and the network is probed once, not every frame.
    m_driver->enterBackground();
    m_driver->enterForeground();
    // The count is read after the return but before a frame is played; the one probe expected
    // below belongs to the frames of the following second.
    const size_t probes = m_host.CountOf("CheckReachability");
    Play(1.0f);
    EXPECT_EQ(Menu(), first);
    EXPECT_EQ(m_host.CountOf("CheckReachability"), probes + 1);

    SetReachable(false);
    m_driver->enterBackground();
    m_driver->enterForeground();
    const std::vector<int> trace =
        TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_SHOW_NETWORK_POPUP); });
    // The first entry is the old lobby, still idle when the trace starts; the second is the new
    // menu. Unlike the popup's button, this way does not pass through the restart state.
    EXPECT_EQ(trace, (std::vector<int>{M::STATE_IDLE, M::STATE_SHOW_NETWORK_POPUP}));
    EXPECT_FALSE(g_bAppEnteredForeground) << "cleared by the new menu";
}

TEST_F(MenuStartupTest, NetworkLostAtTheStatusCheckShowsTheMessageBoxThenIdles) {
    // Stopping here lets the time check succeed with network and takes the network away just
    // before the status file is asked for. That gives a message box that leads on to idle, not the
    // network popup that restarts the menu.
    ASSERT_TRUE(PlayToMenu(M::STATE_CHECK_ONLINE_STATUS_ENTER, 40.0f));
    SetReachable(false);
    ASSERT_TRUE(PlayToMenu(M::STATE_NO_INTERNET_POPUP));
    EXPECT_EQ(Menu()->GetStatusBar(), nullptr);
    ASSERT_NE(Menu()->GetMessageBox(), nullptr);
    // Its two lines of different widths are centred on each other.
    bool centred = false;
    // The label is found by its text, not its position. If no label carries this text the flag
    // stays false, so a changed message fails here as well as a wrong alignment.
    for (eng::Node* child : Menu()->GetMessageBox()->getChildren()) {
        auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child);
        if (label && Text(label) == "Turn off Airplane Mode or\nuse Wi-Fi to access Internet")
            centred = label->getLabel()->getAlignment() == eng::TextAlignment::Center;
    }
    EXPECT_TRUE(centred);
    TapAndStep(kMessageBoxButton);
    EXPECT_TRUE(PlayToIdle());
}

}  // namespace
