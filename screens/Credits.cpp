/*
 * Builds the credits list once in init and then moves it as a single node, pass after pass. init
 * walks g_sCreditInfo, hangs the texts and pictures on m_pScroller and adds up the gaps in
 * m_nRunningY, which later serves as the height the list climbs to. From onEnter on, OnFrame hands
 * control to RunState: the enter state clears a leftover movement, and the scroll state starts a
 * pass when none is held in m_pScroll.
 */
#include "screens/Credits.h"

#include <cstdio>

#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"

// clang-format off
constexpr CSceneCredits::StateTable CSceneCredits::s_States = {{{
    {STATE_SCROLL_ENTER, "ScrollEnter", &CSceneCredits::OnStateScrollEnter, {STATE_SCROLL}},
    {STATE_SCROLL,       "Scroll",      &CSceneCredits::OnStateScroll,      {}},
}}};
// clang-format on

namespace {

constexpr int kListTop = 100;       // design y of the first entry
constexpr int kScrollStart = -700;  // where each pass starts, below the rest position
// A pass takes this long whatever the list's length, so a longer list scrolls faster. With
// m_nRunningY at 1600 a pass covers 2300 design units, 115 a second.
constexpr float kScrollSeconds = 20.0f;

}  // namespace

eng::Scene* CSceneCredits::scene() {
    return MobBuildScene<CSceneCredits>();
}

bool CSceneCredits::init() {
    if (!CSceneGeneric::init()) return false;
    CMobShadowLabelBMFont* title =
        MobAddShadowLabel(this, "hatten_white_48.fnt", "CREDITS", 512, 8, 0.5f, 1.0f, 105);
    if (!title) return false;
    title->setAlignment(eng::TextAlignment::Center);

    m_pScroller = eng::Node::create();
    if (!m_pScroller) return false;
    addChild(m_pScroller, 1);
    m_nRunningY = kListTop;
    for (const sCreditInfo& entry : g_sCreditInfo) {
        if (!entry.pszText) break;
        if (entry.nFontSize == 0) {
            // A picture that cannot be loaded ends the list.
            if (!MobAddImage(m_pScroller, g_szAppImageResDir, entry.pszText, entry.nX, m_nRunningY, 0.5f,
                             0.5f, 105))
                break;
            ++m_nNumShown;
        } else {
            char font[64];
            std::snprintf(font, sizeof font, "hatten_white_%d.fnt", entry.nFontSize);
            // A label that cannot be made is skipped, yet its gap still counts, so the entries
            // after it keep their places.
            if (CMobShadowLabelBMFont* label = MobAddShadowLabel(m_pScroller, font, entry.pszText, entry.nX,
                                                                 m_nRunningY, 0.5f, 0.5f, 1)) {
                label->setAlignment(eng::TextAlignment::Center);
                label->setColor(eng::Color3B(entry.nColor[0], entry.nColor[1], entry.nColor[2]));
                ++m_nNumShown;
            }
        }
        m_nRunningY += entry.nGap;
    }
    if (g_pAnalytics) g_pAnalytics->logEvent("Entered_Credits");
    return true;
}

void CSceneCredits::onEnter() {
    CSceneGeneric::onEnter();
    m_eState = STATE_SCROLL_ENTER;
    scheduleUpdate();
}

void CSceneCredits::onExit() {
    unscheduleUpdate();
    m_pScroll.reset();
    // Removing the node may destroy it, so the pointer is cleared for the null checks in the
    // scroll states.
    if (m_pScroller) {
        m_pScroller->stopAllActions();
        m_pScroller->removeFromParent();
        m_pScroller = nullptr;
    }
    CSceneGeneric::onExit();
}

void CSceneCredits::OnFrame(float dt) {
    RunState(dt);
}

void CSceneCredits::OnStateScrollEnter(float) {
    if (m_pScroller) m_pScroller->stopAllActions();
    m_pScroll.reset();
    m_eState = STATE_SCROLL;
}

void CSceneCredits::OnStateScroll(float) {
    if (!m_pScroller) return;
    if (m_pScroll) {
        if (m_pScroll->isDone()) m_pScroll.reset();  // the next frame starts the next pass
        return;
    }
    // The constants are design units and have to be scaled for the node: at a scale of 0.5 the
    // pass starts at -350.
    const float sy = MobLib::g_fPosScaleY;
    m_pScroller->setPosition(0.0f, static_cast<float>(kScrollStart) * sy);
    m_pScroll = eng::MoveTo::create(kScrollSeconds, eng::Vec2(0.0f, static_cast<float>(m_nRunningY) * sy));
    m_pScroller->runAction(m_pScroll.get());
}
