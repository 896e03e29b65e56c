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

class CSceneCredits : public CSceneGeneric {
public:
    enum eState {
        STATE_NONE = 0,
        STATE_SCROLL_ENTER,
        STATE_SCROLL,
    };

    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    const char* GetSceneClassName() const override { return "CSceneCredits"; }
    int GetSceneState() const override { return m_nState; }
    const char* GetSceneStateName() const override { return StateName(s_States, m_nState); }

    void OnStateScrollEnter(float dt);
    void OnStateScroll(float dt);

    eng::Node* GetScroller() const { return m_pScroller; }
    // The design y reached after the last entry (100 when the list is empty).
    int GetListHeight() const { return m_nRunningY; }
    int GetNumEntriesShown() const { return m_nNumShown; }

private:
    using StateTable = SceneStateTable<CSceneCredits, 2>;
    static const StateTable s_States;

    int m_nState = STATE_NONE;
    int m_nRunningY = 0;
    int m_nNumShown = 0;
    eng::Node* m_pScroller = nullptr;    // child of the layer
    eng::RefPtr<eng::Action> m_pScroll;  // the running movement, while it runs
};
