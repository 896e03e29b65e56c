// The base of every screen of the game and the way a screen's state machine is written.
//
// A screen is an engine layer inside a scene of its own (CSceneLayer). Its engine update is the
// base's: the game clock advances by the frame time, once a frame however many screens are alive
// (the outgoing and the incoming screen both run while a transition plays), then the screen's
// OnFrame runs with the frame time capped at the screen's cap (FrameTime.h).
//
// A screen with a state machine derives from CStateScreen, which holds the state as its enum type,
// gives its name and runs its handler. The enum is declared before the screen's class, in a
// namespace of its own, and brought into the class with `using enum`, so that the base can name the
// type while the states still read CSceneLogo::STATE_IDLE. The states are a table of rows (state,
// name, handler, the states the handler may move to), written beside each other in the screen's
// .cpp so that the table reads like the design's state table:
//
//     const CSceneLogo::StateTable CSceneLogo::s_States = {{{
//         {STATE_IDLE_ENTER, "IdleEnter", &CSceneLogo::OnStateIdleEnter, {STATE_IDLE}},
//         {STATE_IDLE,       "Idle",      &CSceneLogo::OnStateIdle,      {STATE_TOP_ENTER}},
//         ...
//     }}};
//
// The table's type names the states it covers, SceneStateTable<Screen, State, First, End>: one row
// for each state from First to End - 1, in that order. A table that misses a row, lists one twice
// or out of order does not compile (a state without a row would freeze its screen). A screen whose
// state 0 (STATE_NONE, before its creation ends) does nothing gives it no row and starts at 1.
//
// OnFrame calls RunState, which calls the current state's handler (a member of the screen). A
// handler that moves to a state not listed as its successor is reported (MobStateTableViolations
// counts them; the tests expect none). Controls (buttons, taps) may still move the state wherever
// the screen's rules say.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "app/flow/FrameTime.h"
#include "platform/engine/Scene.h"

// Successor lists hold at most this many states.
constexpr int kMaxStateSuccessors = 8;

// One state of a screen.
template <class Screen, class State>
struct SceneStateRow {
    using Handler = void (Screen::*)(float);
    State nState;
    const char* pszName;
    Handler pHandler;  // null: the state does nothing (the screen waits for a control)
    std::array<State, kMaxStateSuccessors> nNext{};  // states the handler may move to
    int nNumNext = 0;

    constexpr SceneStateRow(State state, const char* name, Handler handler,
                            std::initializer_list<State> next = {})
        : nState(state), pszName(name), pHandler(handler) {
        for (State n : next)
            if (nNumNext < kMaxStateSuccessors) nNext[static_cast<std::size_t>(nNumNext++)] = n;
    }
    // A row a table's list leaves out: no state at all, which the table refuses.
    constexpr SceneStateRow() : nState(static_cast<State>(-1)), pszName(nullptr), pHandler(nullptr) {}

    constexpr bool MayMoveTo(State state) const {
        for (int i = 0; i < nNumNext; ++i)
            if (nNext[static_cast<std::size_t>(i)] == state) return true;
        return false;
    }
};

// Never defined: a state table that does not hold one row per state, in order, calls it while it is
// compiled, which stops the compiler at the table.
void MobStateTableNeedsOneRowPerStateInOrder();

// A screen's whole state table: the rows of the states First to End - 1, in ascending order.
template <class Screen, class State, State First, State End>
struct SceneStateTable {
    static_assert(static_cast<int>(First) == 0 || static_cast<int>(First) == 1,
                  "a state table leaves out no state but state 0");
    static_assert(static_cast<int>(End) > static_cast<int>(First), "a state table covers at least one state");
    using Row = SceneStateRow<Screen, State>;
    static constexpr std::size_t kRows =
        static_cast<std::size_t>(static_cast<int>(End) - static_cast<int>(First));

    std::array<Row, kRows> rows;

    // Only while compiling: every row in its place, none left out.
    consteval SceneStateTable(const std::array<Row, kRows>& list) : rows(list) {
        for (std::size_t i = 0; i < kRows; ++i)
            if (static_cast<int>(rows[i].nState) != static_cast<int>(First) + static_cast<int>(i))
                MobStateTableNeedsOneRowPerStateInOrder();
    }

    // The row of `state`, or null for a value outside the table.
    constexpr const Row* Find(int state) const {
        const int i = state - static_cast<int>(First);
        return i >= 0 && i < static_cast<int>(kRows) ? &rows[static_cast<std::size_t>(i)] : nullptr;
    }
    // The name of `state` ("" outside the table).
    constexpr const char* Name(int state) const {
        const Row* row = Find(state);
        return row ? row->pszName : "";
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

    // The screen's frame while its update is scheduled: the game clock advances by dt unless another
    // screen advanced it in this frame already, then OnFrame runs with dt capped at the screen's cap.
    void update(float dt) final;
    void onEnter() override;

    // The screen shown by the running engine scene (its first child that is a screen), or null
    // (also while a transition runs).
    static CSceneLayer* Running();

protected:
    CSceneLayer() = default;
    explicit CSceneLayer(float fFrameCap) : m_fFrameCap(fFrameCap) {}

    // The screen's own work of a frame, with the capped frame time.
    virtual void OnFrame(float) {}

private:
    float m_fFrameCap = kPlayFrameCap;
};

// The base of a screen with a state machine: the state, of the screen's enum type, and its table
// Screen::s_States (a SceneStateTable; the screen names the base its friend to let it read it).
template <class Screen, class State, class Base = CSceneLayer>
class CStateScreen : public Base {
public:
    int GetSceneState() const override { return m_eState; }
    const char* GetSceneStateName() const override { return Screen::s_States.Name(m_eState); }
    // The name of any state number ("" outside the table).
    static const char* StateName(int nState) { return Screen::s_States.Name(nState); }

protected:
    explicit CStateScreen(State eInitial = State{}) : m_eState(eInitial) {}
    CStateScreen(State eInitial, float fFrameCap) : Base(fFrameCap), m_eState(eInitial) {}

    // Runs the current state's handler with the frame time and checks where it went.
    void RunState(float dt) {
        const auto* row = Screen::s_States.Find(m_eState);
        if (!row || !row->pHandler) return;
        const State from = m_eState;
        (static_cast<Screen*>(this)->*(row->pHandler))(dt);
        if (m_eState != from && !row->MayMoveTo(m_eState))
            MobReportStateViolation(this->GetSceneClassName(), row->pszName, from, m_eState);
    }

    State m_eState;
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
