// Every scene change of the game asks this factory for the next scene by its eGameScene value.
//
// The factory lives below the scene folders (the machine, the lobby and the screens all ask it), so
// the program registers the builder of each scene class at start-up (RegisterGameScenes in main/).
#pragma once

#include "data/state/Globals.h"

namespace eng {
class Scene;
}

using SceneBuilder = eng::Scene* (*)();

// A new scene of the class registered for `scene`, or null (SCENE_MORE_GAMES, SCENE_NONE, values
// outside the enumeration, and scenes whose creation failed).
eng::Scene* SceneClassFactory(eGameScene scene);
// The machine's scene value: SCENE_GAME.
eGameScene GetCurrentGameSceneEnum();

// Whether `scene` belongs to the machine's round trip (the machine, its pick bonus and its help
// pages): entering one of them through the black change restores the reels the machine kept
// when it left for the pick bonus.
bool SceneIsPartOfTheMachine(eGameScene scene);

// Registers (or, with null, removes) the builder of a scene value.
void SetSceneBuilder(eGameScene scene, SceneBuilder builder);
