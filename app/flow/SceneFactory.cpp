/*
 * Keeps one builder function per scene value in a table that starts out all null. SetSceneBuilder
 * fills it, and SceneClassFactory returns null for a value that has no builder registered yet.
 */
#include "app/flow/SceneFactory.h"

namespace {
SceneBuilder s_pBuilders[SCENE_NONE] = {};
}  // namespace

eng::Scene* SceneClassFactory(eGameScene scene) {
    if (scene < 0 || scene >= SCENE_NONE || scene == SCENE_MORE_GAMES) return nullptr;
    SceneBuilder builder = s_pBuilders[scene];
    return builder ? builder() : nullptr;
}

eGameScene GetCurrentGameSceneEnum() {
    return SCENE_GAME;
}

bool SceneIsPartOfTheMachine(eGameScene scene) {
    return scene == SCENE_GAME || scene == SCENE_BONUS || scene == SCENE_HELP;
}

void SetSceneBuilder(eGameScene scene, SceneBuilder builder) {
    if (scene < 0 || scene >= SCENE_NONE || scene == SCENE_MORE_GAMES) return;
    s_pBuilders[scene] = builder;
}
