// The daily wheel's tests play the real game headless and open the wheel directly, as the lobby's
// daily bonus button does, over a stand-in lobby.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/flow/SceneFactory.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "lobby/DailySpin.h"
#include "platform/engine/Director.h"
#include "slot/Random.h"
#include "tests/support/SceneTestSupport.h"

namespace dailyspintest {

class CStandInLobby : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CStandInLobby>(); }
    const char* GetSceneClassName() const override { return "CStandInLobby"; }
};

// The game clock the tests start from.
constexpr unsigned long long kNow = 1700000000ULL;

constexpr scenetest::DesignPoint kSpinButton{512, 384};
constexpr scenetest::DesignPoint kBackButton{512, 690};
constexpr scenetest::DesignPoint kExitButton{512, 750};

class DailySpinTest : public scenetest::GameTest {
protected:
    DailySpinTest() { m_frameTime = 1.0f / 30.0f; }

    void SetUp() override {
        GameTest::SetUp();
        SetSceneBuilder(SCENE_MENU, &CStandInLobby::scene);
    }
    void TearDown() override {
        GameTest::TearDown();
        SetSceneBuilder(SCENE_MENU, nullptr);
    }

    // Plays the start until the stand-in lobby shows, sets the clock and the last spin's stamp, then
    // opens the wheel.
    bool OpenWheel(unsigned long long lastSpin, unsigned long long now = kNow) {
        if (!IsShowing("CStandInLobby") && !RunUntil("CStandInLobby", -1, 30.0f)) return false;
        ConfirmClock(now);
        g_dwLastDailySpinTime = lastSpin;
        eng::Director::instance().replaceScene(CSceneDailySpin::scene());
        return RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_IDLE, 2.0f);
    }
    // The game clock at `now` as the time service's answer leaves it: set and confirmed.
    static void ConfirmClock(unsigned long long now) {
        CMobServerTime::getInstance()->setTime(now, 0, 0.0f);
        g_bServerTimeValid = true;
    }
    CSceneDailySpin* Wheel() const { return Screen<CSceneDailySpin>(); }

    // Seeds the random source so that the next draw of the wheel picks `index`.
    static void SeedForIndex(int index) {
        for (unsigned seed = 1; seed < 100000; ++seed) {
            MobSeedRandom(seed);
            if (static_cast<int>(MobRandom(CSceneDailySpin::kNumWedges)) == index) {
                MobSeedRandom(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << index;
    }
};

}  // namespace dailyspintest
