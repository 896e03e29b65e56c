// Registers the lobby scenes (main menu, store) with the scene factory.
#pragma once

void RegisterLobbyScenes();
