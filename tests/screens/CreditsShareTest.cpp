// The credits and share screens played through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/flow/Transitions.h"
#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobStrings.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "screens/Credits.h"
#include "screens/ScreenSettings.h"
#include "screens/Share.h"
#include "tests/screens/ScreensTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using screenstest::Arg;
using screenstest::LabelText;

// ---- Credits --------------------------------------------------------------------------------------

class CreditsTest : public screenstest::ScreenTest {
protected:
    // Copies the whole credit table before the base set-up runs, so a test may overwrite entries
    // of g_sCreditInfo before it opens the screen.
    void SetUp() override {
        std::copy(std::begin(g_sCreditInfo), std::end(g_sCreditInfo), m_saved);
        screenstest::ScreenTest::SetUp();
    }
    void TearDown() override {
        // The base fixture is torn down first and the table put back last; an entry edited by one
        // test would otherwise still be there for the next.
        screenstest::ScreenTest::TearDown();
        std::copy(std::begin(m_saved), std::end(m_saved), g_sCreditInfo);
    }
    CSceneCredits* Credits() const { return Screen<CSceneCredits>(); }
    // The texts of the list's labels, top to bottom.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Keeps the scroller's child order, so the result is top to bottom only as long as entries
        // are added that way. The picture is no label: 18 entries give 17 texts.
        for (eng::Node* child : Credits()->GetScroller()->getChildren())
            if (auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child)) lines.push_back(LabelText(label));
        return lines;
    }
    sCreditInfo m_saved[kMaxCreditEntries];
};

// The counts fit together: 5 headings, 11 names and the sound line make 17 labels, and the picture
// makes 18 entries. The height comes to 100 + 250 + 240 + 400 + 80 + 40 = 1110.
TEST_F(CreditsTest, ListShowsHeadingsNamesAndTheSoundEnginePicture) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Open(SCENE_CREDITS, "CSceneCredits"));
    EXPECT_EQ(EventsNamed("Entered_Credits"), 1u);
    CSceneCredits* credits = Credits();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 17u);
    for (const char* heading : {"ART", "PROGRAMMING", "SOUND", "TESTING", "SPECIAL THANKS"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
    EXPECT_EQ(lines[16].rfind("Built with SDL2_mixer\n", 0), 0u) << lines[16];
    EXPECT_EQ(credits->GetNumEntriesShown(), 18);
    // 100, then the gaps: five headings of 50, six names of 40 and five of 80, the sound line's 80 and
    // the picture's 40.
    EXPECT_EQ(credits->GetListHeight(), 100 + 5 * 50 + 6 * 40 + 5 * 80 + 80 + 40);

    // The picture sits in the list at its running y, centred; the headings are yellow.
    int pictures = 0;
    for (eng::Node* child : credits->GetScroller()->getChildren()) {
        if (dynamic_cast<CMobSprite*>(child) && !dynamic_cast<CMobShadowLabelBMFont*>(child)) {
            ++pictures;
            // The picture is the last entry, so taking its own 40 off the final height gives the
            // running y at which it was placed: 1110 - 40 = 1070, and 768 - 1070 = -302 with y up.
            EXPECT_EQ(child->getPosition(), eng::Vec2(512.0f, 768.0f - (credits->GetListHeight() - 40)));
        }
        auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child);
        if (label && LabelText(label) == "TESTING") {
            EXPECT_EQ(label->getLabel()->getColor(), eng::Color3B(255, 255, 0));
        }
    }
    EXPECT_EQ(pictures, 1);

    // The picture sits clear under the two-line sound credit above it (engine units, y up).
    eng::Rect soundLine, picture;
    for (eng::Node* child : credits->GetScroller()->getChildren()) {
        auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child);
        if (label && LabelText(label) == lines[16]) soundLine = layouttest::LabelBox(label);
        if (dynamic_cast<CMobSprite*>(child) && !label) picture = layouttest::WorldBox(child);
    }
    // A height above zero proves the label was found; otherwise the comparison below would use a
    // rectangle that was never filled in.
    ASSERT_GT(soundLine.size.height, 0.0f);
    EXPECT_LE(picture.maxY(), soundLine.minY()) << "the picture overlaps the sound credit";
}

// Frames of 1/15 s: the passes take a minute of game time.
class CreditsScrollTest : public CreditsTest {
protected:
    CreditsScrollTest() { m_frameTime = 1.0f / 15.0f; }
};

TEST_F(CreditsScrollTest, ListScrollsUpInTwentySecondPassesForEver) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Open(SCENE_CREDITS, "CSceneCredits"));
    CSceneCredits* credits = Credits();
    eng::Node* scroller = credits->GetScroller();
    const float top = static_cast<float>(credits->GetListHeight());
    Step(2);
    EXPECT_EQ(State(), CSceneCredits::STATE_SCROLL);
    // The tolerance of 8 allows for one frame of movement, about 6 units: a pass covers 1110 + 700
    // = 1810 units in 20 seconds, 90.5 a second at 15 frames.
    EXPECT_NEAR(scroller->getPositionY(), -700.0f, 8.0f);
    Wait(10.0f);
    EXPECT_NEAR(scroller->getPositionY(), -700.0f + (top + 700.0f) / 2.0f, 8.0f);
    for (int pass = 0; pass < 2; ++pass) {
        // On the first round about ten seconds of the pass remain, on the second about 0.2, so
        // 10.5 covers both. The comparison is exact: the movement has to land on the top itself.
        ASSERT_TRUE(RunUntilTrue([&] { return scroller->getPositionY() == top; }, 10.5f)) << pass;
        Step(2);  // the finished movement is dropped, then the next pass starts from below
        EXPECT_NEAR(scroller->getPositionY(), -700.0f, 8.0f) << pass;
        // Stops about 0.2 seconds short of the end, roughly 18 units below the top, which is why
        // the checks ask for less than top but more than top - 20.
        Wait(19.8f);
        EXPECT_LT(scroller->getPositionY(), top) << pass;
        EXPECT_GT(scroller->getPositionY(), top - 20.0f) << pass;
    }
}

TEST_F(CreditsTest, AnEmptyListStillLogsAndAMissingPictureEndsTheList) {
    ASSERT_TRUE(ReachLobby());
    // A null text ends the list, so a null in the first entry leaves no entries and the height
    // stays at its starting 100.
    g_sCreditInfo[0].pszText = nullptr;
    ASSERT_TRUE(Open(SCENE_CREDITS, "CSceneCredits"));
    EXPECT_EQ(Credits()->GetNumEntriesShown(), 0);
    EXPECT_EQ(Credits()->GetScroller()->getChildrenCount(), 0u);
    EXPECT_EQ(Credits()->GetListHeight(), 100);
    EXPECT_EQ(EventsNamed("Entered_Credits"), 1u);

    // Entry 0 is still null here; without the copy back the second opening would be empty as well
    // and the picture in entry 3 would never be reached.
    std::copy(std::begin(m_saved), std::end(m_saved), g_sCreditInfo);
    // Entries 0 to 2 are shown and the list stops at 3, although the entries after it still hold
    // texts.
    g_sCreditInfo[3] = {512, 50, 0, "ui_no_such_picture.png", {255, 255, 255}};
    ASSERT_TRUE(Open(SCENE_CREDITS, "CSceneCredits"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ART", m_saved[1].pszText, m_saved[2].pszText}));
    EXPECT_EQ(EventsNamed("Entered_Credits"), 2u);
}

TEST_F(CreditsTest, OptionsOpenTheCreditsAndTheWayBackIsTheLobby) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Open(SCENE_OPTIONS, "CSceneOptions"));
    ASSERT_TRUE(RunUntil("CSceneOptions", 2, 1.0f));
    Tap({116, 679});
    ASSERT_TRUE(RunUntil("CSceneCredits", -1, 1.0f));
    Tap({512, 734});
    EXPECT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
}

// ---- Share ------------------------------------------------------------------------------------------

class ShareTest : public screenstest::ScreenTest {
protected:
    bool OpenShare() { return ReachLobby() && Show(CSceneShare::scene(), "CSceneShare"); }
    CSceneShare* Share() const { return Screen<CSceneShare>(); }
    // Gives null when no child has the tag or the child is no menu item. The tests dereference the
    // result directly, so pass only tags the menu contains.
    eng::MenuItem* Button(int tag) const {
        return dynamic_cast<eng::MenuItem*>(Share()->GetShareMenu()->getChildByTag(tag));
    }
};

TEST_F(ShareTest, EachButtonSharesThroughTheHostWithItsText) {
    ASSERT_TRUE(OpenShare());
    EXPECT_TRUE(LoggedWithParam("Entered", "Entered", "Share"));
    const std::string store = MobScreenSetting(ScreenSettingKeys::kStorePage);
    const std::string body = "Check out this slot machine game called Torvane Tokens. It's fun to play! Here "
                             "is the link to the game "
                             "if you want to join me.\n\n" +
                             store;
    std::string facebook =
        "app_id=" + MobScreenSetting(ScreenSettingKeys::kFacebookAppId) + "&redirect_uri=https://" +
        MobSettings::GetString(MobSettingKeys::kRedirectHost) +
        "/redirect_mobile_store.asp?GC=ls&MC=google&link=" +
        MobScreenSetting(ScreenSettingKeys::kProductsPage) +
        "&picture=" + MobScreenSetting(ScreenSettingKeys::kScreenshot) +
        "&name=Torvane Tokens&description=I found Torvane Tokens, a slot machine game where I "
        "can use boosters to beat the odds. Great fun and it's FREE. Download today.";
    // The link is encoded as one string after it has been joined. The caller owns the returned
    // buffer: its text is copied first, then the buffer is released with MobStrFree.
    char* encoded = MobUrlEncode(facebook.c_str());
    facebook = encoded;
    MobStrFree(encoded);

    // One row per button: where to tap, the value logged for Share, the host method, its arguments
    // in order and whether achievement 4 unlocks. Text is the one row that must leave it locked.
    struct Case {
        scenetest::DesignPoint at;
        const char* share;
        const char* method;
        std::vector<std::string> args;
        bool achievement;
    } cases[] = {
        {{162, 346}, "Facebook", "SendFacebook", {facebook}, true},
        {{392, 346},
         "Twitter",
         "SendTwitter",
         {"Download #TorvaneTokens and bring casino quality slot gaming to your device! Download it today. " +
          store},
         true},
        {{632, 346}, "Email", "SendEmail", {"Play Torvane Tokens", body, ""}, true},
        {{862, 346}, "Text", "ComposeMessage", {body}, false},
    };
    for (const Case& c : cases) {
        // Cleared for each row, since the flag set by an earlier row would otherwise still be true
        // when the Text row expects false.
        g_bAchievementUnlocked[4] = false;
        m_host.ClearRecords();
        // Silenced first, so that a playing sound after the tap comes from this tap and not from
        // the previous row.
        g_pSoundList[kSoundButton]->Stop();
        Tap(c.at);
        EXPECT_TRUE(g_pSoundList[kSoundButton]->IsPlaying()) << c.share;
        EXPECT_TRUE(LoggedWithParam("Share", "Share", c.share)) << c.share;
        const auto calls = m_host.CallsTo(c.method);
        ASSERT_EQ(calls.size(), 1u) << c.share;
        ASSERT_EQ(calls[0].args.size(), c.args.size()) << c.share;
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(Arg(calls[0], i), c.args[i]) << c.share << " " << i;
        EXPECT_EQ(g_bAchievementUnlocked[4], c.achievement) << c.share;
    }
}

TEST_F(ShareTest, TextButtonIsDisabledWhenTheHostCannotSendMessages) {
    // The answer is set before the screen opens; the later half likewise shows a new screen after
    // changing it.
    m_host.Answer(host::kHelperClass, "CanSendMessage", host::kSigBool, host::Value{false});
    ASSERT_TRUE(OpenShare());
    EXPECT_FALSE(Button(CSceneShare::TAG_TEXT)->isEnabled());
    EXPECT_TRUE(Button(CSceneShare::TAG_EMAIL)->isEnabled());
    Tap({862, 346});
    EXPECT_EQ(m_host.CountOf("ComposeMessage"), 0u);
    EXPECT_FALSE(LoggedWithParam("Share", "Share", "Text"));

    // A host without the question counts as one that cannot.
    m_host.Forget(host::kHelperClass, "CanSendMessage", host::kSigBool);
    ASSERT_TRUE(Show(CSceneShare::scene(), "CSceneShare"));
    EXPECT_FALSE(Button(CSceneShare::TAG_TEXT)->isEnabled());
}

TEST_F(ShareTest, ExitGoesBackToTheLobby) {
    ASSERT_TRUE(OpenShare());
    Tap({512, 734});
    EXPECT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
}

}  // namespace
