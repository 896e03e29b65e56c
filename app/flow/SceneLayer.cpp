/*
 * Counts and prints state changes that a screen's table does not list, without stopping the game,
 * and finds the layer now running.
 */
#include "app/flow/SceneLayer.h"

#include "platform/engine/Director.h"
#include "platform/engine/Transition.h"

#include <cstdio>

namespace {
// One count for all screens, kept until it is cleared.
int s_nViolations = 0;
}  // namespace

void MobReportStateViolation(const char* pszScreen, const char* pszFrom, int nFrom, int nTo) {
    ++s_nViolations;
    std::fprintf(stderr, "%s: state %d (%s) moved to %d, which its table does not list\n", pszScreen, nFrom,
                 pszFrom, nTo);
}

int MobStateTableViolations() {
    return s_nViolations;
}

void MobClearStateTableViolations() {
    s_nViolations = 0;
}

CSceneLayer* CSceneLayer::Running() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // While a transition runs, it is itself the running scene, so no layer is reported until it
    // ends.
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<CSceneLayer*>(child)) return layer;
    return nullptr;
}
