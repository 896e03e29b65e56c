/*
 * Passes the two builders by address without calling them, so registering creates no scene.
 */
#include "game/GameScenes.h"

#include "app/flow/SceneFactory.h"
#include "game/BonusScene.h"
#include "game/TorvaneTokensGame.h"

void RegisterMachineScenes() {
    SetSceneBuilder(SCENE_GAME, &CSceneTorvaneTokensGame::scene);
    SetSceneBuilder(SCENE_BONUS, &CSceneTorvaneTokensBonus::scene);
}
