#include "lobby/LobbyScenes.h"

#include "app/flow/SceneFactory.h"

void RegisterLobbyScenes() {}
