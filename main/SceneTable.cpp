#include "main/SceneTable.h"

#include "app/flow/SceneFactory.h"

void RegisterGameScenes() {}
