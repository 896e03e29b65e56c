// A short black pause between two scenes: the machine is left for the lobby or the store, and entered
// again, through it.
#pragma once

#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"

namespace eng {
class Scene;
}

extern int g_eChangeBlackType;  // kind of black change; 0, a plain black pause, is the only kind
extern bool g_bGameOpenStore;   // the store was opened from the machine

class CSceneChangeBlack : public CSceneLayer {
public:
    CSceneChangeBlack() : CSceneLayer(kNoFrameCap) {}
    static eng::Scene* scene();
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    const char* GetSceneClassName() const override { return "CSceneChangeBlack"; }

private:
    float m_fTimer = 0.0f;
};

// The one way the black change is used: g_eNextScene = next, g_eChangeBlackType = 0, and the running
// scene replaced, without a transition, by a new black change scene.
void MobChangeSceneThroughBlack(eGameScene next);
