// Shared by the widget and sprite tests: a director without drawing (or with
// off-screen drawing), one running scene, frames of a forced length, touches in
// engine points, and the fixture folder.
#pragma once

#include <string>

#include "moblib/MobLibGlobals.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

namespace uitest {

inline std::string Fixture(const char* pszName) {
    return std::string(TORVANE_SOURCE_DIR) + "/tests/moblib/fixtures/" + pszName;
}

// Screen metrics as they are before start-up sets them; a test may change
// them and they are put back afterwards.
struct SavedMetrics {
    SavedMetrics() {
        MobLib::g_nWidth = 1024;
        MobLib::g_nHeight = 768;
        SetScale(1.0f, 1.0f);
    }
    ~SavedMetrics() {
        MobLib::g_nWidth = 1024;
        MobLib::g_nHeight = 768;
        SetScale(1.0f, 1.0f);
    }
    static void SetScale(float fX, float fY) {
        MobLib::g_fPosScaleX = MobLib::g_fContentScaleX = MobLib::g_fCommonScaleX = fX;
        MobLib::g_fPosScaleY = MobLib::g_fContentScaleY = MobLib::g_fCommonScaleY = fY;
    }
};

class EngineScene {
public:
    explicit EngineScene(bool bDraw = false) {
        eng::Director& d = eng::Director::instance();
        if (!bDraw || !d.initHeadless(1024, 768)) d.initWithoutRenderer(1024, 768);
        m_pScene = eng::Scene::create();
        d.runWithScene(m_pScene);
    }
    ~EngineScene() { eng::Director::instance().shutdown(); }
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    eng::Scene* scene() const { return m_pScene; }
    void Step(float dt, int nFrames = 1) {
        for (int i = 0; i < nFrames; ++i) eng::Director::instance().drawFrame(dt);
    }
    void Press(float x, float y) { eng::Director::instance().getTouchDispatcher().touchBegan(1, {x, y}); }
    void Move(float x, float y) { eng::Director::instance().getTouchDispatcher().touchMoved(1, {x, y}); }
    void Release(float x, float y) { eng::Director::instance().getTouchDispatcher().touchEnded(1, {x, y}); }

private:
    SavedMetrics m_metrics;
    eng::Scene* m_pScene = nullptr;
};

}  // namespace uitest
