#include "game/GameScenes.h"

#include "app/flow/SceneFactory.h"
#include "game/TorvaneTokensGame.h"

void RegisterMachineScenes() {
    SetSceneBuilder(SCENE_GAME, &CSceneTorvaneTokensGame::scene);
}
