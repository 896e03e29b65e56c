/*
 * Runs the scene registration functions in turn: machine, screen, then lobby.
 */
#include "main/SceneTable.h"

#include "game/GameScenes.h"
#include "lobby/LobbyScenes.h"
#include "screens/ScreenScenes.h"

void RegisterGameScenes() {
    RegisterMachineScenes();
    RegisterScreenScenes();
    RegisterLobbyScenes();
}
