// The way from start-up to the lobby and the common scene changes: preload, logo, black change,
// generic screens and the transitions between scenes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/flow/ChangeBlack.h"
#include "app/flow/Generic.h"
#include "app/flow/Logo.h"
#include "app/flow/Preload.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "moblib/services/MobFile.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Transition.h"
#include "slot/Random.h"
#include "tests/support/SceneTestSupport.h"

namespace {

using scenetest::GameTest;

// A stand-in lobby and generic screen, so the flow can be followed without the real ones.
class CTestLobby : public CSceneLayer {
public:
    // It is static with no parameters because SetSceneBuilder stores its address; the scene is
    // then built whenever the flow asks the factory for SCENE_MENU.
    static eng::Scene* scene() { return MobBuildScene<CTestLobby>(); }
    // The tests pass this exact string to RunUntil and IsShowing, so a change here has to be made
    // in those calls too.
    const char* GetSceneClassName() const override { return "CTestLobby"; }
};

// Derives from CSceneGeneric, not CSceneLayer, because the exit button and the back key under test
// come from that base.
class CTestScreen : public CSceneGeneric {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestScreen>(); }
    const char* GetSceneClassName() const override { return "CTestScreen"; }
};

class CTestMachine : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestMachine>(); }
    const char* GetSceneClassName() const override { return "CTestMachine"; }
};

// Gives "" both for a null label and for one without an inner label, so a missing label shows up
// as a failed comparison instead of a crash.
std::string LabelText(CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : "";
}

class FlowTest : public GameTest {
protected:
    // Taken before launch so that TearDown has the untouched entry, whatever a test body does to
    // it later.
    void BeforeLaunch() override { m_saved = g_pPreloadAssetFiles[0]; }
    void SetUp() override {
        GameTest::SetUp();
        // After the program's own registrations, which would replace them.
        SetSceneBuilder(SCENE_MENU, &CTestLobby::scene);
        SetSceneBuilder(SCENE_OPTIONS, &CTestScreen::scene);
        SetSceneBuilder(SCENE_GAME, &CTestMachine::scene);
    }
    void TearDown() override {
        GameTest::TearDown();
        g_pPreloadAssetFiles[0] = m_saved;
        for (eGameScene s : {SCENE_MENU, SCENE_OPTIONS, SCENE_GAME}) SetSceneBuilder(s, nullptr);
    }
    CSceneBasePreload* Preload() const { return Screen<CSceneBasePreload>(); }

    sPreloadAssetInfo m_saved{};
};

// Each Step in the loading state handles one file, so the frame count and the file count move
// together and the bar can be checked file by file.
TEST_F(FlowTest, PreloadBarFollowsTheThirteenFilesThenTheLogoThenTheLobby) {
    ASSERT_TRUE(RunUntil("CSceneBasePreload", CSceneBasePreload::STATE_LOAD_ASSETS, 5.0f));
    CSceneBasePreload* preload = Preload();
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(LabelText(preload->GetStatusLabel()), "Preparing Casino...");
    EXPECT_EQ(preload->GetNumAssets(), 13);
    EXPECT_TRUE(preload->GetBarBackground()->isVisible());
    EXPECT_FALSE(preload->GetBarFill()->isVisible());

    Step();  // the first file: p = 1/13
    EXPECT_EQ(preload->GetNextAsset(), 1);
    EXPECT_TRUE(preload->GetBarLeft()->isVisible());
    EXPECT_TRUE(preload->GetBarFill()->isVisible());
    // One file of 13 gives a scale of about 0.077: the fill grows by its x scale, while the two
    // end pieces are only shown or hidden.
    EXPECT_NEAR(preload->GetBarFill()->getScaleX(), 1.0f / 13.0f, 1e-6);
    EXPECT_FALSE(preload->GetBarRight()->isVisible());

    // Together with the first Step this makes 12 of 13 files. The right end piece must still be
    // hidden, which pins its appearance to the last file.
    Step(11);
    EXPECT_FALSE(preload->GetBarRight()->isVisible());
    Step();  // the thirteenth
    EXPECT_TRUE(preload->GetBarRight()->isVisible());
    EXPECT_FLOAT_EQ(preload->GetBarRight()->getScaleX(), 1.01f);
    EXPECT_EQ(preload->GetSceneState(), CSceneBasePreload::STATE_EXIT_ENTER);

    // The preloaded textures stay held after the purge, and the music plays.
    Step();
    EXPECT_TRUE(g_pSoundList[kSoundMenuMusic] && g_pSoundList[kSoundMenuMusic]->IsPlaying());
    EXPECT_TRUE(RunUntil("CSceneLogo", -1, 1.0f));
    EXPECT_TRUE(RunUntil("CTestLobby", -1, 6.0f));
    EXPECT_EQ(g_sScoreCardStats.nSessions, 1u);
}

// At 1/15 s a frame, 0.5 s is 7.5 frames, hence 8, and the limit of 9 leaves one frame of slack.
// Without the cap, three frames of 0.2 s would already be enough and the lower bound would fail.
TEST_F(FlowTest, ReadDataAndInitAdsWaitHalfASecondOfCappedFrames) {
    // Frames of 0.2 s count as 1/15 s: each 0.5 s wait takes at least 8 frames.
    ASSERT_TRUE(RunUntil("CSceneBasePreload", CSceneBasePreload::STATE_READ_DATA, 1.0f));
    int frames = 0;
    // The limit of 100 frames turns a state that never ends into a failed check below instead of
    // an endless loop.
    while (State() == CSceneBasePreload::STATE_READ_DATA && frames < 100) {
        m_driver->step(0.2f);
        ++frames;
    }
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 9);
    Step();
    EXPECT_EQ(LabelText(Preload()->GetStatusLabel()), "Initializing...");
}

TEST_F(FlowTest, EmptyPreloadListShowsNoBarAndWaitsTwoSeconds) {
    // A null name in the first entry ends the list at zero files. TearDown puts the saved entry
    // back.
    g_pPreloadAssetFiles[0].pszFile = nullptr;
    ASSERT_TRUE(RunUntil("CSceneBasePreload", CSceneBasePreload::STATE_EXIT_ENTER, 5.0f));
    EXPECT_FALSE(Preload()->GetBarBackground()->isVisible());
    float waited = 0.0f;
    // Time is added up from whole frames, so the result can be off by a frame, which the 0.05 s
    // tolerance absorbs. A screen that hangs leaves the loop at 5 s and fails the check.
    while (IsShowing("CSceneBasePreload") && waited < 5.0f) {
        Step();
        waited += m_frameTime;
    }
    EXPECT_NEAR(waited, 2.0f, 0.05f);
}

TEST_F(FlowTest, LogoLastsAtLeastFourPointFourSeconds) {
    ASSERT_TRUE(RunUntil("CSceneLogo", -1, 5.0f));
    float shown = 0.0f;
    // The 10 s limit only stops a hanging logo from blocking the run; the upper bound of 4.7 s
    // then reports it.
    while (IsShowing("CSceneLogo") && shown < 10.0f) {
        Step();
        shown += m_frameTime;
    }
    EXPECT_GE(shown, 4.4f);
    EXPECT_LT(shown, 4.7f);
    EXPECT_TRUE(RunUntil("CTestLobby", -1, 0.5f));
}

TEST_F(FlowTest, LogoAndPreloadShowTheVersionLine) {
    char expected[128];
    // snprintf cuts the text to fit the buffer. A version line longer than 127 characters would
    // therefore never match, and the buffer would have to grow.
    std::snprintf(expected, sizeof expected, "Torvane Tokens v%s Build %s  %s", g_szVersion, g_szBuildVersion,
                  kPublisherNotice);
    ASSERT_TRUE(RunUntil("CSceneLogo", CSceneLogo::STATE_EXIT_ENTER, 8.0f));
    bool found = false;
    // The line is looked for among all children of the running layer, so the test doesn't depend
    // on its position or order. Children of other types fail the cast and are skipped.
    for (eng::Node* child : CSceneLayer::Running()->getChildren())
        if (auto* label = dynamic_cast<CMobShadowLabelBMFont*>(child)) found |= LabelText(label) == expected;
    EXPECT_TRUE(found) << expected;
}

// For SCENE_GAME the flag g_bRestoreReels ends up equal to g_bFromBonus, whatever it held before.
// In the first case true becomes false, in the second false becomes true.
TEST_F(FlowTest, BlackChangeCopiesFromBonusIntoRestoreReelsForTheMachineOnly) {
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 10.0f));
    struct Case {
        eGameScene next;
        bool fromBonus;
        bool restoreBefore;
        bool restoreAfter;
        const char* shown;
    } cases[] = {
        {SCENE_GAME, false, true, false, "CTestMachine"},  // back from the store: saved stops are dropped
        {SCENE_GAME, true, false, true, "CTestMachine"},
        {SCENE_MENU, true, true, true, "CTestLobby"},  // not a machine scene: left alone
    };
    for (const Case& c : cases) {
        // Both flags are set anew in each round, since the previous change may have left other
        // values in them.
        g_bFromBonus = c.fromBonus;
        g_bRestoreReels = c.restoreBefore;
        MobChangeSceneThroughBlack(c.next);
        EXPECT_EQ(g_eChangeBlackType, 0);
        ASSERT_TRUE(RunUntil("CSceneChangeBlack", -1, 0.2f));
        // 0.25 s lies inside the 0.3 s pause, so this catches a copy made at the start of the
        // black screen instead of at its end.
        Wait(0.25f);
        EXPECT_EQ(g_bRestoreReels, c.restoreBefore) << "the pause lasts 0.3 s";
        EXPECT_TRUE(RunUntil(c.shown, -1, 0.6f)) << c.shown;
        EXPECT_EQ(g_bRestoreReels, c.restoreAfter) << c.shown;
    }
    // The last case leaves this global true, and a later test would then take its machine for one
    // reached from the bonus.
    g_bFromBonus = false;
}

TEST_F(FlowTest, BlackChangeToASceneThatCannotBeBuiltStaysBlack) {
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 10.0f));
    SetSceneBuilder(SCENE_CREDITS, nullptr);  // nothing registered
    MobChangeSceneThroughBlack(SCENE_CREDITS);
    // Far longer than the 0.3 s pause, so the change has had its chance to happen and the black
    // screen is the final result, not a passing one.
    Wait(2.0f);
    EXPECT_TRUE(IsShowing("CSceneChangeBlack"));
}

TEST_F(FlowTest, GenericExitAndBackKeyPlayTheButtonSoundAndGoBack) {
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 10.0f));
    for (bool useBackKey : {false, true}) {
        DoTransition(SceneClassFactory(SCENE_OPTIONS), 12, 0.4f);
        ASSERT_TRUE(RunUntil("CTestScreen", -1, 1.0f));
        // A sound still playing from the opening of the screen or from the previous round would
        // make the check below pass without any press.
        g_pSoundList[kSoundButton]->Stop();
        if (useBackKey)
            Back();
        else
            Tap({512, 734});
        EXPECT_TRUE(g_pSoundList[kSoundButton]->IsPlaying());
        // Back to the lobby through the mirror of kind 12.
        auto* transition = dynamic_cast<eng::TransitionScene*>(eng::Director::instance().getRunningScene());
        // While the change runs, the transition itself is the running scene. It has to be examined
        // before RunUntil plays its 0.4 s to the end.
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getKind(), 13);
        EXPECT_FLOAT_EQ(transition->getDuration(), 0.4f);
        EXPECT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
    }

    // Opened from the machine's buy button, the way back is the black change to the machine.
    g_bGameOpenStore = true;
    // Kind 3 is the last transition here, but with g_bGameOpenStore set the exit goes through
    // black instead of through a mirror.
    DoTransition(SceneClassFactory(SCENE_OPTIONS), 3, 0.4f);
    ASSERT_TRUE(RunUntil("CTestScreen", -1, 1.0f));
    Tap({512, 734});
    // The exit uses the flag up, so the next generic screen goes back the ordinary way.
    EXPECT_FALSE(g_bGameOpenStore);
    EXPECT_EQ(g_eNextScene, SCENE_GAME);
    EXPECT_TRUE(IsShowing("CSceneChangeBlack"));
    EXPECT_TRUE(RunUntil("CTestMachine", -1, 1.0f));
}

TEST_F(FlowTest, TransitionBookkeeping) {
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 10.0f));
    eng::Director& director = eng::Director::instance();
    // Returns -1 when the running scene is no transition, a value that none of the expected
    // mirrors has.
    auto runningKind = [&] {
        auto* t = dynamic_cast<eng::TransitionScene*>(director.getRunningScene());
        return t ? t->getKind() : -1;
    };
    // Before any DoTransition: kind 0 with 0.3 s.
    g_nLastTransitionType = 0;
    // Set by hand because the changes on the way to the lobby have already written to these two
    // globals.
    g_fLastTransitionDuration = 0.3f;
    DoReverseTransition(SceneClassFactory(SCENE_MENU));
    Step();
    EXPECT_EQ(runningKind(), 0);
    ASSERT_TRUE(RunUntil("CTestLobby", -1, 1.0f));

    // Three sorts of kind: those with a partner (12 and 13, 1 and 2, 24 and 23), those that are
    // their own mirror (5 and 29), and those outside 0 to 29, whose mirror falls back to 0.
    struct Case {
        int kind;
        int mirror;
    } cases[] = {{12, 13}, {5, 5}, {1, 2}, {24, 23}, {29, 29}, {30, 0}, {-1, 0}};
    for (const Case& c : cases) {
        DoTransition(SceneClassFactory(SCENE_MENU), c.kind, 0.4f);
        // The kind is recorded even when it is out of range and changes no scene, so the reverse
        // call below still has to cope with 30 and -1.
        EXPECT_EQ(g_nLastTransitionType, c.kind);
        Step();
        if (c.kind < 0 || c.kind >= 30) {
            EXPECT_TRUE(IsShowing("CTestLobby")) << "kind " << c.kind << " changes no scene";
        }
        ASSERT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
        // Works from the globals that DoTransition has just written, so the two calls must stay in
        // this order. It then stores the mirror as the last kind.
        DoReverseTransition(SceneClassFactory(SCENE_MENU));
        EXPECT_EQ(g_nLastTransitionType, c.mirror) << c.kind;
        Step();
        EXPECT_EQ(runningKind(), c.mirror) << c.kind;
        ASSERT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
    }
}

TEST(TransitionDrawTest, RestrictedRandomKindsFavourTheFade) {
    // With restrict set, the nine kinds that move or flip the old scene become 0: kind 0 then has a
    // chance of 10 in 30 and each other allowed kind 1 in 30.
    const std::set<int> restricted = {5, 6, 7, 9, 10, 12, 13, 16, 17};
    // Both loops start from the same seed, so DoRandomTransition must use up exactly one draw per
    // call. An extra draw would shift the sequence and break the comparison of the two maps.
    MobSeedRandom(7);
    std::map<int, int> seen;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        int kind = static_cast<int>(MobRandom(kNumTransitionKinds));
        if (restricted.count(kind)) kind = 0;
        ++seen[kind];
    }
    // The same rule through DoRandomTransition (without a scene: only the bookkeeping runs).
    MobSeedRandom(7);
    std::map<int, int> done;
    for (int i = 0; i < draws; ++i) {
        DoRandomTransition(nullptr, 0.4f, true);
        ++done[g_nLastTransitionType];
        EXPECT_FLOAT_EQ(g_fLastTransitionDuration, 0.4f);
    }
    EXPECT_EQ(done, seen);
    for (int k : restricted) EXPECT_EQ(done.count(k), 0u) << k;
    // Of 30000 draws about 10000 should be kind 0, give or take 450, and about 1000 kind 1, give
    // or take 180. The fixed seed makes the outcome the same on every run.
    EXPECT_NEAR(done[0] / double(draws), 10.0 / 30.0, 0.015);
    EXPECT_NEAR(done[1] / double(draws), 1.0 / 30.0, 0.006);
    // Puts back the starting values, kind 0 and 0.3 s, since there is no fixture here to do it.
    g_nLastTransitionType = 0;
    g_fLastTransitionDuration = 0.3f;
}

// Uses no fixture, so nothing is launched. Values without a builder, even one cast from a plain
// number, give null, which callers have to expect.
TEST(SceneFactoryTest, OnlyRegisteredValuesBuildScenes) {
    EXPECT_EQ(SceneClassFactory(SCENE_NONE), nullptr);
    EXPECT_EQ(SceneClassFactory(SCENE_MORE_GAMES), nullptr);
    EXPECT_EQ(SceneClassFactory(static_cast<eGameScene>(42)), nullptr);
    EXPECT_EQ(GetCurrentGameSceneEnum(), SCENE_GAME);
}

// Adds nothing to GameTest, so the program's own scene builders stay in place and the tests see
// the state as launch leaves it.
class StartUpTest : public GameTest {};

// No frame is stepped in the body: files, balance and bet must all be ready when SetUp returns.
TEST_F(StartUpTest, FirstStartWritesTheStateFileAndItsBackup) {
    EXPECT_TRUE(std::filesystem::exists(DocPath("ud.dat")));
    EXPECT_TRUE(std::filesystem::exists(DocPath("backup_ud.dat")));
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_EQ(g_nNumLines, 15);
    EXPECT_EQ(g_nDenomIndex, 1);
    EXPECT_TRUE(g_bSafeToSaveData);
}

TEST_F(StartUpTest, BackgroundSavesOnlyOnceTheStateIsLoaded) {
    // With the file gone, its later presence or absence tells whether enterBackground saved.
    std::filesystem::remove(DocPath("ud.dat"));
    // Stands for the time before the state is loaded, when a save would overwrite the player's
    // file with unloaded values.
    g_bSafeToSaveData = false;
    m_driver->enterBackground();
    EXPECT_FALSE(std::filesystem::exists(DocPath("ud.dat")));
    m_driver->enterForeground();
    EXPECT_TRUE(g_bAppEnteredForeground);
    g_bSafeToSaveData = true;
    MoneyRestoreBalance(123456);
    m_driver->enterBackground();
    EXPECT_TRUE(std::filesystem::exists(DocPath("ud.dat")));
    EXPECT_TRUE(std::filesystem::exists(DocPath("backup_ud.dat")));
}

}  // namespace
