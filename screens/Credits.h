// The credits screen: headings, names and pictures scrolling upwards in an endless loop.
#pragma once

#include <cstdint>

#include "app/flow/Generic.h"

namespace eng {
class Action;
class Node;
class Scene;
}  // namespace eng

// One line of the credits list; an entry without text ends the list.
struct sCreditInfo {
    int32_t nX;         // design x of the line's centre
    int32_t nGap;       // design units added to the running y after the line
    int32_t nFontSize;  // "hatten_white_<size>.fnt"; 0: the text names a picture
    const char* pszText;
    uint8_t nColor[3];  // red, green, blue
};

constexpr int kMaxCreditEntries = 64;
extern sCreditInfo g_sCreditInfo[kMaxCreditEntries];

namespace credits_states {
enum eState : int {
    STATE_NONE = 0,
    STATE_SCROLL_ENTER,
    STATE_SCROLL,
    NUM_CREDITS_STATES,
};
}  // namespace credits_states

class CSceneCredits : public CStateScreen<CSceneCredits, credits_states::eState, CSceneGeneric> {
public:
    using eState = credits_states::eState;
    using enum credits_states::eState;

    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;

    const char* GetSceneClassName() const override { return "CSceneCredits"; }

    void OnStateScrollEnter(float dt);
    void OnStateScroll(float dt);

    eng::Node* GetScroller() const { return m_pScroller; }
    // The design y reached after the last entry (100 when the list is empty).
    int GetListHeight() const { return m_nRunningY; }
    int GetNumEntriesShown() const { return m_nNumShown; }

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneCredits, eState, STATE_SCROLL_ENTER, NUM_CREDITS_STATES>;
    static const StateTable s_States;

    int m_nRunningY = 0;
    int m_nNumShown = 0;
    eng::Node* m_pScroller = nullptr;    // child of the layer
    eng::RefPtr<eng::Action> m_pScroll;  // the running movement, while it runs
};
