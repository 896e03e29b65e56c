#include "screens/ScreenScenes.h"

#include "app/flow/SceneFactory.h"

void RegisterScreenScenes() {}
