/*
 * Runs the frame of every screen and keeps the count of state moves that a table does not list.
 * The game clock is shared, so update remembers the engine frame in which it last advanced.
 */
#include "app/flow/SceneLayer.h"

#include "platform/engine/Director.h"
#include "platform/engine/Transition.h"

#include <cstdio>

namespace {
int s_nViolations = 0;

// The engine frame the game clock last advanced in; none after a screen entered, since a restarted
// engine counts its frames from 0 again.
bool s_bClockFrameKnown = false;
unsigned s_nClockFrame = 0;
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

void CSceneLayer::update(float dt) {
    const unsigned frame = eng::Director::instance().getTotalFrames();
    float capped = dt < m_fFrameCap ? dt : m_fFrameCap;
    // With two screens alive in frame 120, the first stores 120 and advances the clock; the second
    // finds 120 and only caps its own time.
    if (!s_bClockFrameKnown || s_nClockFrame != frame) {
        s_bClockFrameKnown = true;
        s_nClockFrame = frame;
        capped = MobAdvanceClockAndCap(dt, m_fFrameCap);
    }
    OnFrame(capped);
}

void CSceneLayer::onEnter() {
    eng::Layer::onEnter();
    s_bClockFrameKnown = false;
}

CSceneLayer* CSceneLayer::Running() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // A transition is itself the running scene while it plays, so it is ruled out before the
    // children are searched.
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<CSceneLayer*>(child)) return layer;
    return nullptr;
}
