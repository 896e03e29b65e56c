// The fixture of every test that plays the game: the real application object driven headless by the
// driver, a fake host, a fresh document folder and a fixed seed. A test is a few lines of play and
// checks:
//
//     TEST_F(MachineTest, LosingSpin) {
//         ASSERT_TRUE(OpenMachine());
//         Tap(kSpinButton);
//         ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", 8));
//         EXPECT_EQ(MoneyBalance(), 100000 - 150);
//     }
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameApplication.h"
#include "app/flow/SceneLayer.h"
#include "data/net/CMobHttpClient.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/GlobalsAccess.h"
#include "data/state/Money.h"
#include "game/GameGlobals.h"
#include "main/SceneTable.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "platform/driver/Driver.h"
#include "platform/host/Bridge.h"
#include "platform/host/FakeHost.h"
#include "tests/support/TempDirTestSupport.h"

namespace scenetest {

namespace fs = std::filesystem;

struct DesignPoint {
    float x;
    float y;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_doc.ok());
        MobClearStateTableViolations();
        CMobFile::SetDocPath(nullptr);  // the library fetches the new folder at start-up
        RestoreBuiltInGlobals();        // every test starts from a first start's state
        ResetMachineGlobals();
        MoneyReleaseHeldAwards();
        CMobServerTime::getInstance()->setTime(0, 0, 0.0f);  // and a game clock that has not run
        host::Bridge::SetHost(&m_host);
        BeforeLaunch();
        RegisterGameScenes();
        m_app = std::make_unique<CGameApplication>();
        drv::Settings settings;
        settings.docDir = m_doc.str();
        settings.seed = m_seed;
        settings.seedSet = true;
        settings.frameTime = m_frameTime;
        settings.draw = m_draw;
        m_driver = std::make_unique<drv::Driver>();
        ASSERT_TRUE(m_driver->start(m_app.get(), settings));
    }

    void TearDown() override {
        EXPECT_EQ(MobStateTableViolations(), 0) << "a screen moved to a state its table does not list";
        m_driver.reset();  // ends the engine before the application object goes
        m_app.reset();
        host::Bridge::SetHost(nullptr);
        MobSettings::ClearOverrides();
        CMobFile::SetDocPath(nullptr);
    }

    // Runs before the game starts: write files into DocDir(), set settings, answer host methods.
    virtual void BeforeLaunch() {}

    // Runs frames until the running screen is of class `cls` (and in `state` when it is not -1), at
    // most `seconds` of game time; false when it does not get there.
    bool RunUntil(const char* cls, int state = -1, float seconds = 60.0f) {
        const float dt = m_driver->settings().frameTime;
        for (float t = 0.0f; t <= seconds; t += dt) {
            if (IsShowing(cls, state)) return true;
            m_driver->step(dt);
        }
        return IsShowing(cls, state);
    }
    // Runs frames until `done` answers true, at most `seconds` of game time.
    template <class Done>
    bool RunUntilTrue(Done done, float seconds = 60.0f) {
        const float dt = m_driver->settings().frameTime;
        for (float t = 0.0f; t <= seconds; t += dt) {
            if (done()) return true;
            m_driver->step(dt);
        }
        return done();
    }
    // Runs frames until `done` holds, at most `seconds` of game time, for a screen that waits on the
    // network: while a transfer is on its way the frames are very short and not counted (a little
    // real time passes between them), so the game's own time limits run out only when the transfer
    // has taken that long in game time, however long it takes in real time. `beforeFrame`, when given,
    // runs before each frame. A minute of real time ends a hung run.
    template <class Done>
    bool RunWithTransfersUntil(Done done, float seconds = 30.0f,
                               const std::function<void()>& beforeFrame = {}) {
        const float dt = m_driver->settings().frameTime;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        float played = 0.0f;
        while (!done()) {
            if (played > seconds || std::chrono::steady_clock::now() > deadline) return false;
            if (beforeFrame) beforeFrame();
            if (TransferOnItsWay()) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                m_driver->step(0.0005f);
            } else {
                m_driver->step(dt);
                played += dt;
            }
        }
        return true;
    }
    // A server file or another HTTP transfer of the game is on its way.
    static bool TransferOnItsWay() {
        return (g_pAppcelerator && g_pAppcelerator->m_bBusy) ||
               CMobHttpClient::getInstance()->getPendingCount() > 0;
    }
    bool IsShowing(const char* cls, int state = -1) const {
        CSceneLayer* screen = CSceneLayer::Running();
        return screen && std::string(cls) == screen->GetSceneClassName() &&
               (state < 0 || screen->GetSceneState() == state);
    }
    // Plays the start of the game (preload, logo, the way into the machine) until the machine idles.
    bool OpenMachine() { return RunUntil("CSceneTorvaneTokensGame", 8, 30.0f); }

    template <class T>
    T* Screen() const {
        return dynamic_cast<T*>(CSceneLayer::Running());
    }
    int State() const {
        CSceneLayer* screen = CSceneLayer::Running();
        return screen ? screen->GetSceneState() : -1;
    }

    void Step(int frames = 1) { m_driver->step(0.0f, frames); }
    void Wait(float seconds) { m_driver->run(seconds); }
    void Tap(DesignPoint p) {
        m_driver->tap(p.x, p.y);
        Step();
    }
    void Back() {
        m_driver->back();
        Step();
    }

    std::string DocPath(const std::string& name) const { return m_doc / name; }
    const fs::path& DocDir() const { return m_doc.path(); }

    // Set in a constructor or BeforeLaunch to change the start.
    unsigned m_seed = 12345;
    float m_frameTime = 1.0f / 60.0f;
    bool m_draw = true;  // false: frames update the game without drawing (no screenshots)

    testsupport::TempDir m_doc{"torvane-scene"};
    host::FakeHost m_host;
    std::unique_ptr<CGameApplication> m_app;
    std::unique_ptr<drv::Driver> m_driver;
};

}  // namespace scenetest
