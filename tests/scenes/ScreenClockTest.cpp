// The game clock on every screen: each frame advances it by the frame time, once, whichever screen
// shows, and while a transition runs the outgoing and the incoming screen together still advance it
// once a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/flow/ChangeBlack.h"
#include "app/flow/Logo.h"
#include "app/flow/SceneFactory.h"
#include "data/net/CMobServerTime.h"
#include "game/GameGlobals.h"
#include "lobby/DailySpin.h"
#include "platform/engine/Director.h"
#include "platform/engine/Transition.h"
#include "screens/Share.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

// Frames shorter than every screen's cap and the clock's own step, so that the clock should move by
// exactly the frame time.
constexpr float kFrame = 1.0f / 60.0f;

class ScreenClockTest : public machinetest::MachineTest {
protected:
    ScreenClockTest() { m_frameTime = kFrame; }

    static double Clock() {
        const CMobServerTime* clock = CMobServerTime::getInstance();
        return static_cast<double>(clock->getElapsedSeconds()) + static_cast<double>(clock->getFraction());
    }
    // Replaces the running scene with `scene` and runs until its screen `cls` shows.
    bool Show(eng::Scene* scene, const char* cls) {
        if (!scene) return false;
        eng::Director::instance().replaceScene(scene);
        return RunUntil(cls, -1, 1.0f);
    }
    // The game time `frames` frames add.
    double ClockOver(int frames) {
        const double before = Clock();
        Step(frames);
        return Clock() - before;
    }
};

TEST_F(ScreenClockTest, EveryScreenAdvancesTheClockByTheFrameTime) {
    constexpr int kFrames = 6;  // less than the black change's pause and the logo's first move
    ASSERT_TRUE(RunUntil("CSceneBasePreload", -1, 1.0f));
    EXPECT_NEAR(ClockOver(kFrames), kFrames * kFrame, 1e-5);
    ASSERT_TRUE(IsShowing("CSceneBasePreload"));

    struct Case {
        const char* cls;
        std::function<eng::Scene*()> build;
    };
    const std::vector<Case> screens = {
        {"CSceneLogo", [] { return CSceneLogo::scene(); }},
        {"CSceneMenu", [] { return SceneClassFactory(SCENE_MENU); }},
        {"CSceneTorvaneTokensGame", [] { return SceneClassFactory(SCENE_GAME); }},
        {"CSceneTorvaneTokensBonus",
         [] {
             g_nBonusWinCount = 3;
             return SceneClassFactory(SCENE_BONUS);
         }},
        {"CSceneTorvaneTokensHelp", [] { return SceneClassFactory(SCENE_HELP); }},
        {"CSceneOptions", [] { return SceneClassFactory(SCENE_OPTIONS); }},
        {"CSceneStore", [] { return SceneClassFactory(SCENE_STORE); }},
        {"CSceneCredits", [] { return SceneClassFactory(SCENE_CREDITS); }},
        {"CSceneDailySpin", [] { return CSceneDailySpin::scene(); }},
        {"CSceneShare", [] { return CSceneShare::scene(); }},
        {"CSceneChangeBlack",
         [] {
             g_eNextScene = SCENE_MENU;
             return CSceneChangeBlack::scene();
         }},
    };
    for (const Case& c : screens) {
        SCOPED_TRACE(c.cls);
        ASSERT_TRUE(Show(c.build(), c.cls));
        EXPECT_NEAR(ClockOver(kFrames), kFrames * kFrame, 1e-5);
        EXPECT_TRUE(IsShowing(c.cls)) << "the screen left while the clock was measured";
    }
}

TEST_F(ScreenClockTest, ATransitionAdvancesTheClockOnceAFrame) {
    ASSERT_TRUE(RunUntil("CSceneBasePreload", -1, 1.0f));
    ASSERT_TRUE(Show(SceneClassFactory(SCENE_CREDITS), "CSceneCredits"));
    // The credits go on running under the fade while the options run their first frames.
    eng::Scene* options = SceneClassFactory(SCENE_OPTIONS);
    ASSERT_NE(options, nullptr);
    eng::Director& director = eng::Director::instance();
    director.replaceScene(eng::TransitionScene::create(eng::TransitionKind::Fade, 1.0f, options));
    Step();
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(director.getRunningScene()), nullptr);

    constexpr int kFrames = 30;  // half the fade
    EXPECT_NEAR(ClockOver(kFrames), kFrames * kFrame, 1e-5);
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(director.getRunningScene()), nullptr);
    ASSERT_TRUE(RunUntil("CSceneOptions", -1, 1.0f));
    EXPECT_NEAR(ClockOver(kFrames), kFrames * kFrame, 1e-5);
}

}  // namespace
