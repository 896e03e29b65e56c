#include "game/GameScenes.h"

#include "app/flow/SceneFactory.h"

void RegisterMachineScenes() {}
