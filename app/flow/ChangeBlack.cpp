/*
 * Shows an empty scene for just over 0.3 seconds, then fades in the scene named by g_eNextScene
 * over 0.2 seconds. That global is read only when the pause ends, so it must be set by then.
 */
#include "app/flow/ChangeBlack.h"

#include "app/flow/SceneFactory.h"
#include "app/flow/Transitions.h"
#include "moblib/services/MobPurge.h"
#include "platform/engine/Director.h"

int g_eChangeBlackType = 0;
bool g_bGameOpenStore = false;

namespace {
constexpr float kPause = 0.3f;
constexpr float kFade = 0.2f;
}  // namespace

eng::Scene* CSceneChangeBlack::scene() {
    return MobBuildScene<CSceneChangeBlack>();
}

void CSceneChangeBlack::onEnter() {
    CSceneLayer::onEnter();
    m_fTimer = 0.0f;
    scheduleUpdate();
}

void CSceneChangeBlack::onExit() {
    CSceneLayer::onExit();
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneChangeBlack::OnFrame(float dt) {
    m_fTimer += dt;
    if (m_fTimer <= kPause) return;
    // Stopping the updates first makes the change happen once, not again on every frame of the
    // fade.
    unscheduleUpdate();
    // Set before the factory runs, so the new scene can read it while it is built.
    if (SceneIsPartOfTheMachine(g_eNextScene)) g_bRestoreReels = g_bFromBonus;
    // A value the factory builds no scene for leaves the black screen up.
    if (eng::Scene* next = SceneClassFactory(g_eNextScene)) MobFadeToScene(next, kFade);
}

void MobChangeSceneThroughBlack(eGameScene next) {
    g_eNextScene = next;
    g_eChangeBlackType = 0;
    eng::Director::instance().replaceScene(CSceneChangeBlack::scene());
}
