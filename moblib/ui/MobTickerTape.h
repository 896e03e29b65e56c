// A line of text that scrolls in from the right, rests at the centre, scrolls
// out to the left and comes back, for as long as its owner keeps polling it.
#pragma once

#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"

class CMobTickerTape {
public:
    static constexpr float kScrollSeconds = 4.0f;
    static constexpr float kHoldSeconds = 2.6f;
    static constexpr float kRestSeconds = 0.8f;

    // The label stays the scene's; the caller deletes the tape.
    static CMobTickerTape* create(CMobShadowLabelBMFont* pLabel);
    virtual ~CMobTickerTape();

    // Design units: the line's y and the x it starts at, rests at and leaves at.
    void SetScrollPositions(int nY, int nStartX, int nHoldX, int nEndX);
    // Design units: a line wider than this is shrunk to it (0, the default: never).
    void SetMaxWidth(float fWidth) { m_fMaxWidth = fWidth; }
    // A text shows the label and restarts the scroll; null hides it.
    void LoadTickerTape(const char* pszText);
    // Call every frame while the line should run: starts the next pass when one ends.
    void UpdateTickerTape();
    void CreateAction();
    void DestroyAction();

    const char* GetText() const { return m_pszText; }
    eng::Action* GetAction() const { return m_pAction.get(); }
    CMobShadowLabelBMFont* GetLabel() const { return m_pLabel; }

private:
    explicit CMobTickerTape(CMobShadowLabelBMFont* pLabel) : m_pLabel(pLabel) {}
    void FitWidth();

    int m_nY = 620;
    int m_nStartX = 1536;
    int m_nHoldX = 512;
    int m_nEndX = -512;
    float m_fMaxWidth = 0.0f;
    float m_fBaseScale = 0.0f;  // the label's own scale, taken at the first text
    char* m_pszText = nullptr;
    CMobShadowLabelBMFont* m_pLabel;  // not owned
    eng::RefPtr<eng::Action> m_pAction;
};
