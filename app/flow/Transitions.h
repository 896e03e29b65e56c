// Scene changes through the engine's animated transitions: a chosen kind, a random kind going out
// of the lobby, and the mirror image of the last kind coming back.
#pragma once

namespace eng {
class Scene;
}

// Kinds 0..29 (the engine's TransitionScene kinds).
constexpr int kNumTransitionKinds = 30;

extern int g_nLastTransitionType;        // kind of the last DoTransition: 0
extern float g_fLastTransitionDuration;  // its duration, seconds: 0.3

// Stores the kind and duration, then replaces the running scene with `scene` through that kind.
// A kind outside 0..29 is stored but changes no scene.
void DoTransition(eng::Scene* scene, int kind, float duration);
// A kind drawn with MobRandom(30); with `restrict`, the kinds that move or flip the old scene
// (5, 6, 7, 9, 10, 12, 13, 16, 17) become 0.
void DoRandomTransition(eng::Scene* scene, float duration, bool restrict);
// DoTransition with the mirror of the last kind (0 for a last kind outside 1..29) and its duration.
void DoReverseTransition(eng::Scene* scene);
// The kind that undoes `kind` visually (12 <-> 13, 1 <-> 2, ...); 0 outside 1..29.
int MobMirrorTransition(int kind);
// A fade through black to `scene` that leaves the stored kind and duration alone.
void MobFadeToScene(eng::Scene* scene, float duration);
