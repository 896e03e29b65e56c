// The lobby's buttons: into the machine (and the error box when it cannot be built), the store, the
// options, the share callbacks with their texts, the self-promotion button and the back key.
#include <gtest/gtest.h>

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/Transitions.h"
#include "data/state/Money.h"
#include "data/store/StoreCatalog.h"
#include "moblib/ads/MobGameAdInfo.h"
#include "moblib/services/MobLastError.h"
#include "moblib/services/MobStrings.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobMessageBox.h"
#include "platform/engine/Transition.h"
#include "tests/lobby/MenuTestSupport.h"

namespace {

using namespace menutest;

// Stand-ins for the screens other parts of the program build.
class CTestMachine : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestMachine>(); }
    // IsShowing and RunUntil are given this name, so it must match the string the tests pass.
    const char* GetSceneClassName() const override { return "CTestMachine"; }
};
class CTestStore : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestStore>(); }
    const char* GetSceneClassName() const override { return "CTestStore"; }
};
class CTestOptions : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestOptions>(); }
    const char* GetSceneClassName() const override { return "CTestOptions"; }
};
// A builder that fails: it leaves an error with a file name behind and returns null, so the lobby
// has no scene to enter. The file name comes back in the error box's message.
eng::Scene* NoScene() {
    MobSetLastError(1, "ls_reels_background.png");
    return nullptr;
}

constexpr scenetest::DesignPoint kOptionsButton{696, 31};
constexpr scenetest::DesignPoint kErrorBoxButton{512, 600};  // okay of the big message window

class MenuButtonsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // After the program's own registrations, which would replace them.
        SetSceneBuilder(SCENE_GAME, &CTestMachine::scene);
        SetSceneBuilder(SCENE_STORE, &CTestStore::scene);
        SetSceneBuilder(SCENE_OPTIONS, &CTestOptions::scene);
    }
    void TearDown() override {
        MenuTest::TearDown();
        for (eGameScene s : {SCENE_GAME, SCENE_STORE, SCENE_OPTIONS}) SetSceneBuilder(s, nullptr);
    }
    // Gives the string argument at `arg` of the one recorded call to `method`. With any other
    // number of calls it gives a text such as "(0 calls)", so the comparison fails showing the
    // count instead of indexing an empty list. The argument must be a string, since std::get
    // throws for another type.
    std::string HostText(const char* method, size_t arg = 0) const {
        const auto calls = m_host.CallsTo(method);
        return calls.size() == 1 ? std::get<std::string>(calls[0].args[arg])
                                 : "(" + std::to_string(calls.size()) + " calls)";
    }
    int TransitionKind() const {
        auto* t = dynamic_cast<eng::TransitionScene*>(eng::Director::instance().getRunningScene());
        return t ? t->getKind() : -1;
    }
};

TEST_F(MenuButtonsTest, PlayButtonEntersTheMachineThroughAShortFade) {
    ASSERT_TRUE(PlayToIdle());
    // Cleared first, so that the true checked at the end can only come from entering the machine.
    g_bShowFirstTimeSale = false;
    // Drops the calls made on the way to idle; HostText needs exactly one LogEventWithParam.
    m_host.ClearRecords();
    TapAndStep(kMachineButton);
    EXPECT_FALSE(Menu()->AreButtonsEnabled());
    // Joins the first and third arguments so one comparison covers both; a wrong number of calls
    // shows up in both halves.
    EXPECT_EQ(HostText("LogEventWithParam", 0) + "/" + HostText("LogEventWithParam", 2), "Entered/Game");
    const std::vector<int> trace = TraceUntil([&] { return IsShowing("CTestMachine"); }, 2.0f);
    // (The fade starts in the frame that leaves for ExitMenuWait, so that state is not seen.)
    EXPECT_EQ(trace, (std::vector<int>{M::STATE_LOAD_GAME, M::STATE_LOAD_GAME_SND_WAIT}));
    EXPECT_TRUE(IsShowing("CTestMachine"));
    EXPECT_EQ(g_eNextScene, SCENE_GAME);
    EXPECT_TRUE(g_bShowFirstTimeSale);
    EXPECT_FALSE(g_pSoundList[kSoundMenuMusic]->IsPlaying()) << "the menu music stops";
}

TEST_F(MenuButtonsTest, MachineThatCannotBeBuiltShowsTheErrorBoxThenIdles) {
    SetSceneBuilder(SCENE_GAME, &NoScene);
    ASSERT_TRUE(PlayToIdle());
    TapAndStep(kMachineButton);
    ASSERT_TRUE(PlayToMenu(M::STATE_ERROR_MESSAGE, 2.0f));
    ASSERT_NE(Menu()->GetErrorBox(), nullptr);
    EXPECT_STREQ(CMobMessageBox::s_pszTitleFontText, "ERROR");
    // The second line is the name NoScene recorded, which shows that the last error reaches the
    // player.
    EXPECT_STREQ(CMobMessageBox::s_pszMessageFontText, "Unable to load file\nls_reels_background.png");
    // A second without input: the box must not close by itself.
    Play(1.0f);
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_ERROR_MESSAGE)) << "the box waits for its button";
    TapAndStep(kErrorBoxButton);
    EXPECT_EQ(Menu()->GetErrorBox(), nullptr);
    ASSERT_TRUE(PlayToIdle());
    EXPECT_TRUE(Menu()->AreButtonsEnabled());
}

// Each round opens the store from one place, checks the section it starts on, and then builds the
// lobby anew, because the store has replaced it.
TEST_F(MenuButtonsTest, StoreOpensThroughARandomTransitionAndFromTheSalePopupOnItsCoins) {
    ASSERT_TRUE(PlayToIdle());
    struct Case {
        eMenuPopup popup;  // MENU_POPUP_NONE: the main buy button
        int section;
    } cases[] = {{MENU_POPUP_NONE, 0},
                 {MENU_POPUP_COIN_SALE, 1},
                 {MENU_POPUP_FIRST_TIME_SALE, 3},
                 {MENU_POPUP_STORE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        // Without this reset the last case, which expects 0, would still see the 3 left by the
        // first-time sale.
        g_eStoreSectionStart = 0;
        if (c.popup == MENU_POPUP_NONE) {
            TapAndStep(kBuyButton);
        } else {
            Menu()->ShowNagPopup(c.popup, M::STATE_IDLE_ENTER);
            TapAndStep(kNagActionButton);
        }
        EXPECT_EQ(g_eStoreSectionStart, c.section);
        const int kind = g_nLastTransitionType;
        // These kinds must not come out of the random choice. Each round checks one draw, so a run
        // looks at four draws and not at every possible kind.
        EXPECT_TRUE(kind != 5 && kind != 6 && kind != 7 && kind != 9 && kind != 10 && kind != 12 &&
                    kind != 13 && kind != 16 && kind != 17)
            << kind;
        EXPECT_FLOAT_EQ(g_fLastTransitionDuration, 0.4f);
        // The limit of 1 s leaves room for the 0.4 s transition.
        ASSERT_TRUE(RunUntil("CTestStore", -1, 1.0f));
        eng::Director::instance().replaceScene(CSceneMenu::scene());
        Frame();
        ASSERT_TRUE(PlayToIdle());
    }
}

TEST_F(MenuButtonsTest, OptionsOpenThroughARandomTransition) {
    ASSERT_TRUE(PlayToIdle());
    TapAndStep(kOptionsButton);
    EXPECT_FLOAT_EQ(g_fLastTransitionDuration, 0.4f);
    EXPECT_TRUE(RunUntil("CTestOptions", -1, 1.0f));
}

TEST_F(MenuButtonsTest, DailyBonusOpensTheWheelAndShareTheShareScreen) {
    ASSERT_TRUE(PlayToIdle());
    // Reaching idle does not promise that the button is on yet, so the test waits for it before
    // tapping.
    ASSERT_TRUE(PlayUntil([&] { return Menu()->GetDailyBonusButton()->isEnabled(); }, 1.5f));
    TapAndStep(kDailyBonusButton);
    EXPECT_FLOAT_EQ(g_fLastTransitionDuration, 0.4f);
    ASSERT_TRUE(RunUntil("CSceneDailySpin", -1, 1.0f));

    eng::Director::instance().replaceScene(CSceneMenu::scene());
    Frame();
    ASSERT_TRUE(PlayToIdle());
    TapAndStep({167, 694});  // share
    EXPECT_TRUE(RunUntil("CSceneShare", -1, 1.2f));
}

TEST_F(MenuButtonsTest, ShareButtonsSendTheirTextsAndCloseThePopup) {
    ASSERT_TRUE(PlayToIdle());
    const std::string store =
        "https://play.google.com/store/apps/details?id=rer.evazurudari.zizavevovozoraved";
    struct Case {
        float x;  // the button in the share popup's row
        const char* kind;
        const char* method;
    } cases[] = {
        {312, "Facebook", "SendFacebook"}, {512, "Twitter", "SendTwitter"}, {712, "Email", "SendEmail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Menu()->ShowNagPopup(MENU_POPUP_SHARE, M::STATE_IDLE_ENTER);
        // Cleared after the popup is up, so that only what the tap causes is counted.
        m_host.ClearRecords();
        TapAndStep({c.x, 380});
        EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE);
        const auto logged = m_host.CallsTo("LogEventWithParam");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(std::get<std::string>(logged[0].args[0]), "Share");
        EXPECT_EQ(std::get<std::string>(logged[0].args[2]), c.kind);
        ASSERT_EQ(m_host.CountOf(c.method), 1u);
    }
    // The texts of the last round's three calls.
    EXPECT_EQ(HostText("SendEmail", 0), "Come play Torvane Tokens");
    EXPECT_EQ(HostText("SendEmail", 1),
              "Check out this slot machine game called Torvane Tokens. \n\nIt's fun to "
              "play!\n\nDownload it here:\n\n" +
                  store);
    EXPECT_EQ(HostText("SendEmail", 2), "");

    m_host.ClearRecords();
    // Called directly, with no popup open and no sender, to check the text apart from the button.
    Menu()->TwitterCallback(nullptr);
    EXPECT_EQ(HostText("SendTwitter"),
              "Torvane Tokens brings casino quality slot machine gaming to your device! " + store);
    m_host.ClearRecords();
    // Set before the callback because the id is part of the text sent. The Facebook round above
    // checked only that a call was made.
    MobSettings::Set("social.facebook_app_id", "123456789012345");
    Menu()->FacebookCallback(nullptr);
    // The expected text is written out plainly and encoded as one string. The result belongs to
    // the test and is released with MobStrFree; the check before that is an EXPECT, so a mismatch
    // still reaches the release.
    char* expected = MobUrlEncode(
        ("app_id=123456789012345&redirect_uri=" + store +
         "&link=https://www.vedevadezav.com/products.html&picture=https://www.vedevadezav.com/images/"
         "ls_thumbnail.png&name=Torvane Tokens&description=I found Torvane Tokens, a slot machine game where "
         "I can "
         "use boosters to beat the odds. Great fun and it's FREE. Download today.")
            .c_str());
    EXPECT_EQ(HostText("SendFacebook"), expected);
    MobStrFree(expected);
}

TEST_F(MenuButtonsTest, RatePopupLogsAndOpensTheStorePage) {
    ASSERT_TRUE(PlayToIdle());
    Menu()->ShowNagPopup(MENU_POPUP_RATE, M::STATE_IDLE_ENTER);
    m_host.ClearRecords();
    TapAndStep({512, 565});  // rate, near the bottom of the tall window
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE);
    EXPECT_EQ(HostText("LogEvent"), "Rate_App");
    EXPECT_EQ(HostText("OpenURL"),
              "https://play.google.com/store/apps/details?id=rer.evazurudari.zizavevovozoraved");
}

TEST_F(MenuButtonsTest, SelfPromotionButtonOpensTheSiblingGamesRedirect) {
    ASSERT_TRUE(PlayToIdle());
    Menu()->ShowNagPopup(MENU_POPUP_SELF_PROMO, M::STATE_IDLE_ENTER);
    // Read before the tap, since the expected address depends on the game the popup picked.
    const int row = Menu()->GetSelfPromoRow();
    // The row indexes g_sGameAdInfo below, so a negative one must stop the test here.
    ASSERT_GE(row, 0);
    ASSERT_NE(row, g_nOurGameAd);
    m_host.ClearRecords();
    TapAndStep({300, 340});  // the game's button on the left
    EXPECT_EQ(HostText("OpenURL"), std::string("https://www.vedevadezav.com/redirect_mobile_store.asp?GC=") +
                                       g_sGameAdInfo[row].szCode + "&MC=google");
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_SELF_PROMO) << "the popup stays until it is closed";
    TapAndStep(kNagCloseButton);
    EXPECT_EQ(Menu()->GetNagPopup(), MENU_POPUP_NONE);
}

TEST_F(MenuButtonsTest, BackKeySavesAndEndsTheProgram) {
    ASSERT_TRUE(PlayToIdle());
    Menu()->CoinBonusCallback(nullptr);  // a change the save must carry
    const unsigned long long credits = MoneyBalance();
    // Collecting a bonus above 100.00 already saves, so the file may exist by now. Removing it
    // means that a file found afterwards was written by the back key.
    std::remove(DocPath("ud.dat").c_str());
    Back();
    EXPECT_TRUE(eng::Director::instance().isEndRequested());
    ASSERT_TRUE(fs::exists(DocPath("ud.dat")));
    // The file the next start reads holds the balance.
    const std::string file = nettest::ReadFile(DocPath("ud.dat"));
    // The balance as its raw bytes in memory. The explicit length matters: 100000 is A0 86 01
    // followed by five zero bytes on a little-endian machine, and a string built without a length
    // would stop after the third byte.
    const std::string needle(reinterpret_cast<const char*>(&credits), sizeof credits);
    // Searches the whole file, so the test does not depend on where the balance is stored.
    EXPECT_NE(file.find(needle), std::string::npos);
}

TEST_F(MenuButtonsTest, CoinBonusWithoutNetworkShowsTheNetworkPopup) {
    ASSERT_TRUE(PlayToIdle());
    const unsigned long long credits = MoneyBalance();
    // The network goes away only after the lobby is idle, so its start runs as in the other tests.
    SetReachable(false);
    TapAndStep(kCoinBonusButton);
    // The refused collect must leave the balance untouched.
    EXPECT_EQ(MoneyBalance(), credits);
    EXPECT_TRUE(PlayToMenu(M::STATE_SHOW_NETWORK_POPUP, 1.0f));
}

}  // namespace
