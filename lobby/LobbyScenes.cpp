#include "lobby/LobbyScenes.h"

#include "app/flow/SceneFactory.h"
#include "lobby/Store.h"

void RegisterLobbyScenes() {
    SetSceneBuilder(SCENE_STORE, &CSceneStore::scene);
}
