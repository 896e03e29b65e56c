/*
 * Scrolls one label through passes: in from the start point, a hold, out to the end point, a rest.
 * Loading text fits the label's scale and starts a pass; each pass runs once, so UpdateTickerTape
 * must be called regularly to start the next. Null text hides the label and stops the pass.
 */
#include "moblib/ui/MobTickerTape.h"

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobStrings.h"
#include "moblib/ui/MobPosition.h"

CMobTickerTape* CMobTickerTape::create(CMobShadowLabelBMFont* pLabel) {
    return new CMobTickerTape(pLabel);
}

CMobTickerTape::~CMobTickerTape() {
    DestroyAction();
    MobStrFree(m_pszText);
}

// Takes effect when the next pass is created; a running one keeps its old points.
void CMobTickerTape::SetScrollPositions(int nY, int nStartX, int nHoldX, int nEndX) {
    m_nY = nY;
    m_nStartX = nStartX;
    m_nHoldX = nHoldX;
    m_nEndX = nEndX;
}

void CMobTickerTape::LoadTickerTape(const char* pszText) {
    MobStrFree(m_pszText);
    m_pszText = nullptr;
    if (pszText) {
        m_pszText = MobStrDup(pszText);
        if (m_pLabel) {
            m_pLabel->setVisible(true);
            m_pLabel->setString(m_pszText);
            FitWidth();
        }
        CreateAction();
    } else {
        if (m_pLabel) m_pLabel->setVisible(false);
        DestroyAction();
    }
}

void CMobTickerTape::FitWidth() {
    // Remembered once, before any shrinking, so successive long texts do not shrink the label
    // further and further.
    if (m_fBaseScale == 0.0f) m_fBaseScale = m_pLabel->getScaleX();
    m_pLabel->setScale(m_fBaseScale);
    const eng::Node* text = m_pLabel->getLabel();
    if (m_fMaxWidth <= 0.0f || !text) return;
    // Width in design units: 1200 at base scale 0.5 and position factor 0.5 is 1200, so a limit of
    // 800 gives scale 0.333.
    const float width = text->getContentSize().width * m_fBaseScale / MobLib::g_fPosScaleX;
    if (width > m_fMaxWidth) m_pLabel->setScale(m_fBaseScale * m_fMaxWidth / width);
}

void CMobTickerTape::CreateAction() {
    DestroyAction();
    if (!m_pLabel) return;
    m_pLabel->setPosition(MobDesignPoint(m_nStartX, m_nY));
    m_pAction = eng::Sequence::create({eng::MoveTo::create(kScrollSeconds, MobDesignPoint(m_nHoldX, m_nY)),
                                       eng::DelayTime::create(kHoldSeconds),
                                       eng::MoveTo::create(kScrollSeconds, MobDesignPoint(m_nEndX, m_nY)),
                                       eng::DelayTime::create(kRestSeconds)});
    if (!m_pAction) return;
    m_pLabel->runAction(m_pAction.get());
}

void CMobTickerTape::UpdateTickerTape() {
    // The closing rest is part of the sequence, so a new pass waits for it too.
    if (m_pAction && m_pAction->isDone()) CreateAction();
}

void CMobTickerTape::DestroyAction() {
    if (!m_pAction) return;
    // A pass still under way is stopped so that a new one starts cleanly; the
    // target is asked through the action, which forgets it once the label has
    // been cleaned up.
    if (eng::Node* pTarget = m_pAction->getTarget()) pTarget->stopAction(m_pAction.get());
    m_pAction.reset();
}
