/*
 * Plays a scene change as a numbered engine transition and remembers its kind and duration in two
 * globals, so that the way back can play the mirrored kind at the same length. The random and the
 * reverse calls both end in DoTransition, so a reverse is stored too, and a second one mirrors the
 * mirror.
 */
#include "app/flow/Transitions.h"

#include "platform/engine/Director.h"
#include "platform/engine/Transition.h"
#include "slot/Random.h"

int g_nLastTransitionType = 0;
float g_fLastTransitionDuration = 0.3f;

namespace {

// Kinds that move or flip the outgoing scene; a restricted random draw turns them into a fade.
constexpr bool IsRestricted(int kind) {
    switch (kind) {
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

}  // namespace

int MobMirrorTransition(int kind) {
    return kind >= 1 && kind < kNumTransitionKinds ? eng::TransitionMirror(kind) : 0;
}

void DoTransition(eng::Scene* scene, int kind, float duration) {
    // Stored before the checks: even a call with a null scene decides what the next reverse plays.
    g_nLastTransitionType = kind;
    g_fLastTransitionDuration = duration;
    if (!scene || kind < 0 || kind >= kNumTransitionKinds) return;
    if (eng::TransitionScene* transition = eng::TransitionScene::create(kind, duration, scene))
        eng::Director::instance().replaceScene(transition);
}

void DoRandomTransition(eng::Scene* scene, float duration, bool restrict) {
    int kind = static_cast<int>(MobRandom(kNumTransitionKinds));
    // Nine of the thirty kinds fold into 0, so with 0 itself ten possible draws end there.
    if (restrict && IsRestricted(kind)) kind = 0;
    DoTransition(scene, kind, duration);
}

void DoReverseTransition(eng::Scene* scene) {
    DoTransition(scene, MobMirrorTransition(g_nLastTransitionType), g_fLastTransitionDuration);
}

void MobFadeToScene(eng::Scene* scene, float duration) {
    eng::FadeToScene(scene, duration);
}
