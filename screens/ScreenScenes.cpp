/*
 * Pairs three scene ids with the static functions that build them; only function pointers are
 * passed, so no scene is created here.
 */
#include "screens/ScreenScenes.h"

#include "app/flow/SceneFactory.h"
#include "screens/Credits.h"
#include "screens/Options.h"
#include "screens/TorvaneTokensHelp.h"

void RegisterScreenScenes() {
    SetSceneBuilder(SCENE_OPTIONS, &CSceneOptions::scene);
    SetSceneBuilder(SCENE_HELP, &CSceneTorvaneTokensHelp::scene);
    SetSceneBuilder(SCENE_CREDITS, &CSceneCredits::scene);
}
