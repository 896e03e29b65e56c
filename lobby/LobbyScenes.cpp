/*
 * Connects each lobby scene id to the static function that builds it.
 */
#include "lobby/LobbyScenes.h"

#include "app/flow/SceneFactory.h"
#include "lobby/Menu.h"
#include "lobby/Store.h"

void RegisterLobbyScenes() {
    SetSceneBuilder(SCENE_MENU, &CSceneMenu::scene);
    SetSceneBuilder(SCENE_STORE, &CSceneStore::scene);
}
