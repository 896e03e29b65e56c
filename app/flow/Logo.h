// The publisher's logo: the top and bottom pieces slide in, the centre fades up, then after three
// seconds the lobby opens.
#pragma once

#include "app/flow/SceneLayer.h"
#include "platform/engine/Ref.h"

class CMobSprite;
namespace eng {
class Action;
class Scene;
}  // namespace eng

namespace logo_states {
enum eState : int {
    STATE_NONE = 0,
    STATE_IDLE_ENTER,
    STATE_IDLE,
    STATE_TOP_ENTER,
    STATE_TOP,
    STATE_BOTTOM_ENTER,
    STATE_BOTTOM,
    STATE_CENTER_ENTER,
    STATE_CENTER,
    STATE_EXIT_ENTER,
    STATE_EXIT_WAIT,
    NUM_LOGO_STATES,
};
}  // namespace logo_states

class CSceneLogo : public CStateScreen<CSceneLogo, logo_states::eState> {
public:
    using eState = logo_states::eState;
    using enum logo_states::eState;

    CSceneLogo();
    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void OnFrame(float dt) override;

    const char* GetSceneClassName() const override { return "CSceneLogo"; }

    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateTopEnter(float dt);
    void OnStateTop(float dt);
    void OnStateBottomEnter(float dt);
    void OnStateBottom(float dt);
    void OnStateCenterEnter(float dt);
    void OnStateCenter(float dt);
    void OnStateExitEnter(float dt);
    void OnStateExitWait(float dt);

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneLogo, eState, STATE_IDLE_ENTER, NUM_LOGO_STATES>;
    static const StateTable s_States;

    // Starts a move or fade on `piece` and holds it until it is done.
    void Hold(CMobSprite* piece, eng::Action* action);
    // True once the held action has finished; it is then dropped.
    bool HeldActionDone();

    float m_fTimer = 0.0f;
    CMobSprite* m_pTop = nullptr;  // children of the layer
    CMobSprite* m_pCenter = nullptr;
    CMobSprite* m_pBottom = nullptr;
    eng::RefPtr<eng::Action> m_pAction;  // the running move or fade, while it runs
};
