/*
 * Plays the logo as a chain of states stepped from OnFrame. Each piece has an Enter state, which
 * places it and starts its action, and a following state that polls HeldActionDone until the
 * action ends. The idle wait and the final wait share m_fTimer, so it is reset between them. The
 * last step replaces the scene with the lobby, or with the machine when no lobby can be built.
 */
#include "app/flow/Logo.h"

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "moblib/services/MobHost.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Director.h"

// clang-format off
constexpr CSceneLogo::StateTable CSceneLogo::s_States = {{{
    {STATE_IDLE_ENTER,   "IdleEnter",   &CSceneLogo::OnStateIdleEnter,   {STATE_IDLE}},
    {STATE_IDLE,         "Idle",        &CSceneLogo::OnStateIdle,        {STATE_TOP_ENTER}},
    {STATE_TOP_ENTER,    "TopEnter",    &CSceneLogo::OnStateTopEnter,    {STATE_TOP}},
    {STATE_TOP,          "Top",         &CSceneLogo::OnStateTop,         {STATE_BOTTOM_ENTER}},
    {STATE_BOTTOM_ENTER, "BottomEnter", &CSceneLogo::OnStateBottomEnter, {STATE_BOTTOM}},
    {STATE_BOTTOM,       "Bottom",      &CSceneLogo::OnStateBottom,      {STATE_CENTER_ENTER}},
    {STATE_CENTER_ENTER, "CenterEnter", &CSceneLogo::OnStateCenterEnter, {STATE_CENTER}},
    {STATE_CENTER,       "Center",      &CSceneLogo::OnStateCenter,      {STATE_EXIT_ENTER}},
    {STATE_EXIT_ENTER,   "ExitEnter",   &CSceneLogo::OnStateExitEnter,   {STATE_EXIT_WAIT}},
    {STATE_EXIT_WAIT,    "ExitWait",    &CSceneLogo::OnStateExitWait,    {}},
}}};
// clang-format on

CSceneLogo::CSceneLogo() : CStateScreen(STATE_NONE, kIntroFrameCap) {}

eng::Scene* CSceneLogo::scene() {
    return MobBuildScene<CSceneLogo>();
}

bool CSceneLogo::init() {
    if (!CSceneLayer::init()) return false;
    addChild(CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, 255), 0);
    m_pTop = MobAddImage(this, g_szAppImageResDir, "ui_quarrow_logo_top.png", 512, 384, 0.5f, 0.5f, 100);
    m_pCenter = MobAddImage(this, g_szAppImageResDir, "ui_quarrow_logo_center.png", 512, 384, 0.5f, 0.5f, 10);
    m_pBottom =
        MobAddImage(this, g_szAppImageResDir, "ui_quarrow_logo_bottom.png", 512, 384, 0.5f, 0.5f, 100);
    // The states use the three pieces without checking them, so a missing one must fail here.
    if (!m_pTop || !m_pCenter || !m_pBottom) return false;
    // The pieces are created at their final place in the centre, so they stay hidden until their
    // own Enter state shows them.
    m_pTop->setVisible(false);
    m_pCenter->setVisible(false);
    m_pBottom->setVisible(false);
    if (!MobAddVersionLabel(this)) return false;
    // The constructor leaves STATE_NONE, which has no row in the table, so a real state must be
    // set before the first frame.
    m_eState = STATE_IDLE_ENTER;
    return true;
}

void CSceneLogo::onEnter() {
    CSceneLayer::onEnter();
    scheduleUpdate();
}

void CSceneLogo::OnFrame(float dt) {
    RunState(dt);
}

// Keeps a counted reference of its own, so the action can still be asked whether it is done after
// the sprite has let go of it. A new action replaces the one held before.
void CSceneLogo::Hold(CMobSprite* piece, eng::Action* action) {
    m_pAction = action;
    piece->runAction(action);
}

// Holding nothing counts as done, so a state that polls this cannot get stuck without an action.
bool CSceneLogo::HeldActionDone() {
    if (m_pAction && !m_pAction->isDone()) return false;
    m_pAction.reset();
    return true;
}

void CSceneLogo::OnStateIdleEnter(float) {
    m_eState = STATE_IDLE;
}

void CSceneLogo::OnStateIdle(float dt) {
    m_fTimer += dt;
    if (m_fTimer >= 0.2f) m_eState = STATE_TOP_ENTER;
}

void CSceneLogo::OnStateTopEnter(float) {
    // Design y runs downwards, so the piece starts centred on the top edge and slides down 384
    // units in 0.3 seconds. The bottom piece mirrors this from y 768.
    MobSetNodePosAnchorScaleContent(m_pTop, 512, 0, 0.5f, 0.5f, 1.0f, 1.0f);
    m_pTop->setVisible(true);
    Hold(m_pTop, eng::MoveTo::create(0.3f, MobDesignPoint(512, 384)));
    m_eState = STATE_TOP;
}

void CSceneLogo::OnStateTop(float) {
    if (HeldActionDone()) m_eState = STATE_BOTTOM_ENTER;
}

void CSceneLogo::OnStateBottomEnter(float) {
    MobSetNodePosAnchorScaleContent(m_pBottom, 512, 768, 0.5f, 0.5f, 1.0f, 1.0f);
    m_pBottom->setVisible(true);
    Hold(m_pBottom, eng::MoveTo::create(0.3f, MobDesignPoint(512, 384)));
    m_eState = STATE_BOTTOM;
}

void CSceneLogo::OnStateBottom(float) {
    if (HeldActionDone()) m_eState = STATE_CENTER_ENTER;
}

void CSceneLogo::OnStateCenterEnter(float) {
    // Made transparent before it is shown, so it never flashes at full opacity.
    m_pCenter->setOpacity(0);
    m_pCenter->setVisible(true);
    Hold(m_pCenter, eng::FadeTo::create(0.6f, 255));
    m_eState = STATE_CENTER;
}

void CSceneLogo::OnStateCenter(float) {
    if (!HeldActionDone()) return;
    // The timer still holds the 0.2 seconds or more from the idle state. It is cleared here
    // because ExitEnter runs on many frames and cannot reset it itself.
    m_fTimer = 0.0f;
    m_eState = STATE_EXIT_ENTER;
}

void CSceneLogo::OnStateExitEnter(float dt) {
    m_fTimer += dt;
    if (m_fTimer < 3.0f) return;
    // The lobby's first question is whether the network can be reached: the host's first probe
    // answers before it opens (the frames go on meanwhile).
    if (!MobReachabilitySettled()) return;
    // Leaving the state and stopping the updates before the scene is replaced keeps the lobby from
    // being built twice.
    m_eState = STATE_EXIT_WAIT;
    unscheduleUpdate();
    if (eng::Scene* lobby = SceneClassFactory(SCENE_MENU))
        eng::Director::instance().replaceScene(lobby);
    else  // a program built without the lobby opens the machine
        MobChangeSceneThroughBlack(GetCurrentGameSceneEnum());
}

void CSceneLogo::OnStateExitWait(float) {}
