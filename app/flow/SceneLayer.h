// The base of every screen of the game and the way a screen's state machine is written.
//
// A screen is an engine layer inside a scene of its own. A screen with a state machine keeps a
// state number and one handler per state; its states are a table of rows (number, name, handler,
// the states the handler may move to), written beside each other in the screen's .cpp so that the
// table reads like the design's state table:
//
//     const CSceneLogo::StateTable CSceneLogo::s_States = {{
//         {LOGO_IDLE_ENTER, "IdleEnter", &CSceneLogo::OnStateIdleEnter, {LOGO_IDLE}},
//         {LOGO_IDLE,       "Idle",      &CSceneLogo::OnStateIdle,      {LOGO_TOP_ENTER}},
//         ...
//     }};
//
// The frame update calls RunState, which finds the row of the current number and calls its
// handler (a virtual member, so a subclass may replace any state). A handler that moves to a
// state not listed as its successor is reported (MobStateTableViolations counts them; the tests
// expect none). Controls (buttons, taps) may still move the state wherever the screen's rules say.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "platform/engine/Scene.h"

// Successor lists hold at most this many states.
constexpr int kMaxStateSuccessors = 8;

// One state of a screen.
template <class Screen>
struct SceneStateRow {
    using Handler = void (Screen::*)(float);
    int nState;
    const char* pszName;
    Handler pHandler;  // null: the state does nothing (the screen waits for a control)
    std::array<int, kMaxStateSuccessors> nNext{};  // states the handler may move to; 0 ends the list
    int nNumNext = 0;

    constexpr SceneStateRow(int state, const char* name, Handler handler,
                            std::initializer_list<int> next = {})
        : nState(state), pszName(name), pHandler(handler) {
        for (int n : next)
            if (nNumNext < kMaxStateSuccessors) nNext[static_cast<std::size_t>(nNumNext++)] = n;
    }
    constexpr bool MayMoveTo(int state) const {
        for (int i = 0; i < nNumNext; ++i)
            if (nNext[static_cast<std::size_t>(i)] == state) return true;
        return false;
    }
};

// A screen's whole state table: rows in ascending state order, each number once.
template <class Screen, std::size_t N>
struct SceneStateTable {
    std::array<SceneStateRow<Screen>, N> rows;

    constexpr const SceneStateRow<Screen>* Find(int state) const {
        for (const auto& row : rows)
            if (row.nState == state) return &row;
        return nullptr;
    }
    constexpr bool IsWellFormed() const {
        for (std::size_t i = 1; i < N; ++i)
            if (rows[i].nState <= rows[i - 1].nState) return false;
        return true;
    }
};

// Called when a handler moves to a state outside its row's successors.
void MobReportStateViolation(const char* pszScreen, const char* pszFrom, int nFrom, int nTo);
// How many such moves were reported since the program started (or the count was cleared).
int MobStateTableViolations();
void MobClearStateTableViolations();

// The base of every screen.
class CSceneLayer : public eng::Layer {
public:
    // The class name of the screen ("CSceneLogo"), for tools that follow the game.
    virtual const char* GetSceneClassName() const = 0;
    // The current state number, or -1 for a screen without a state machine.
    virtual int GetSceneState() const { return -1; }
    // The name of the current state ("" when unknown).
    virtual const char* GetSceneStateName() const { return ""; }

    // The screen shown by the running engine scene (its first child that is a screen), or null
    // (also while a transition runs).
    static CSceneLayer* Running();

protected:
    // Runs the handler of `state` from `table` with the frame time and checks where it went.
    // `stateRef` is the screen's state member; the handler may change it.
    template <class Screen, std::size_t N>
    void RunState(const SceneStateTable<Screen, N>& table, int& stateRef, float dt) {
        const SceneStateRow<Screen>* row = table.Find(stateRef);
        if (!row || !row->pHandler) return;
        const int from = stateRef;
        (static_cast<Screen*>(this)->*(row->pHandler))(dt);
        if (stateRef != from && !row->MayMoveTo(stateRef))
            MobReportStateViolation(GetSceneClassName(), row->pszName, from, stateRef);
    }
    template <class Screen, std::size_t N>
    static const char* StateName(const SceneStateTable<Screen, N>& table, int state) {
        const SceneStateRow<Screen>* row = table.Find(state);
        return row ? row->pszName : "";
    }
};

// The static scene builder of a screen: an engine scene holding one new layer of the class, whose
// creation (init) has run. When the creation fails the layer is dropped and the scene stays empty,
// or, with bNullOnFailure, no scene is returned at all.
template <class Screen>
eng::Scene* MobBuildScene(bool bNullOnFailure = false) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    Screen* layer = eng::createAutoreleased<Screen>();
    if (layer) {
        scene->addChild(layer);
        return scene;
    }
    return bNullOnFailure ? nullptr : scene;
}
