// Compiled, not run, by the scenes tests: a screen's state table with one row for every state, in
// order, compiles; a table that misses a row, lists a state twice or out of order, or lags behind a
// state added to the enum does not.
#include "app/flow/SceneLayer.h"

namespace door_states {
enum eState : int {
    STATE_NONE = 0,
    STATE_CLOSED,
    STATE_OPENING,
    STATE_OPEN,
#if defined(WAY_StateAddedWithoutRow)
    STATE_CLOSING,
#endif
    NUM_DOOR_STATES,
};
}  // namespace door_states

class CDoorScreen : public CStateScreen<CDoorScreen, door_states::eState> {
public:
    using eState = door_states::eState;
    using enum door_states::eState;

    const char* GetSceneClassName() const override { return "CDoorScreen"; }
    void OnStateClosed(float) {}
    void OnStateOpening(float) {}
    void OnStateOpen(float) {}

private:
    friend CStateScreen;
    using StateTable = SceneStateTable<CDoorScreen, eState, STATE_CLOSED, NUM_DOOR_STATES>;
    static const StateTable s_States;
};

using D = CDoorScreen;

// clang-format off
constexpr D::StateTable D::s_States = {{{
#if defined(WAY_Complete) || defined(WAY_StateAddedWithoutRow)
    {STATE_CLOSED,  "Closed",  &D::OnStateClosed,  {STATE_OPENING}},
    {STATE_OPENING, "Opening", &D::OnStateOpening, {STATE_OPEN}},
    {STATE_OPEN,    "Open",    &D::OnStateOpen,    {}},
#elif defined(WAY_MissingRow)
    {STATE_CLOSED,  "Closed",  &D::OnStateClosed,  {STATE_OPENING}},
    {STATE_OPEN,    "Open",    &D::OnStateOpen,    {}},
#elif defined(WAY_RowsOutOfOrder)
    {STATE_CLOSED,  "Closed",  &D::OnStateClosed,  {STATE_OPENING}},
    {STATE_OPEN,    "Open",    &D::OnStateOpen,    {}},
    {STATE_OPENING, "Opening", &D::OnStateOpening, {STATE_OPEN}},
#elif defined(WAY_StateTwice)
    {STATE_CLOSED,  "Closed",  &D::OnStateClosed,  {STATE_OPENING}},
    {STATE_OPENING, "Opening", &D::OnStateOpening, {STATE_OPEN}},
    {STATE_OPENING, "Open",    &D::OnStateOpen,    {}},
#else
#error "no way chosen"
#endif
}}};
// clang-format on

// The table is used as a screen uses it.
const char* NameOfOpening() {
    return D::StateName(D::STATE_OPENING);
}
