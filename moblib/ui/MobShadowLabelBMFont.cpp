/*
 * Keeps two labels with the same text, anchor and alignment as children of an otherwise empty
 * sprite, the shadow at the lower z-order. Setters pass their value to both labels, except those
 * for colour and shadow offset, which reach one. The label pointers stay null until initWithText()
 * has made both labels, hence the null checks.
 */
#include "moblib/ui/MobShadowLabelBMFont.h"

#include "moblib/MobLibGlobals.h"
#include "moblib/ui/MobDesignSpace.h"

CMobShadowLabelBMFont* CMobShadowLabelBMFont::create(const char* pszText, const char* pszFontFile) {
    CMobShadowLabelBMFont* pLabel = new CMobShadowLabelBMFont();
    if (!pLabel->initWithText(pszText, pszFontFile)) {
        delete pLabel;
        return nullptr;
    }
    pLabel->autorelease();
    return pLabel;
}

bool CMobShadowLabelBMFont::initWithText(const char* pszText, const char* pszFontFile) {
    if (!pszText || !pszFontFile || !eng::Sprite::init()) return false;
    eng::LabelBMFont* pLabel = eng::LabelBMFont::create(pszText, pszFontFile);
    eng::LabelBMFont* pShadow = eng::LabelBMFont::create(pszText, pszFontFile);
    if (!pLabel || !pShadow) return false;
    m_pLabel = pLabel;
    m_pShadow = pShadow;
    m_pLabel->setColor(eng::Color3B(255, 255, 255));
    m_pShadow->setColor(eng::Color3B(0, 0, 0));
    // MobDesignScale() rounds toward zero here: -2 gives -1 at factor 1.0 and -3 at 2.0.
    m_pShadow->setPosition(eng::Vec2(static_cast<float>(MobDesignScale(-2, MobLib::g_fPosScaleX)),
                                     static_cast<float>(MobDesignScale(-2, MobLib::g_fPosScaleY))));
    // The new labels have not seen the sprite's anchor, so it is copied once here;
    // setAnchorPoint() keeps them in step afterwards.
    m_pLabel->setAnchorPoint(getAnchorPoint());
    m_pShadow->setAnchorPoint(getAnchorPoint());
    addChild(m_pShadow, 1);
    addChild(m_pLabel, 2);
    return true;
}

void CMobShadowLabelBMFont::setString(const char* pszText) {
    setString(pszText, true);
}

void CMobShadowLabelBMFont::setString(const char* pszText, bool) {
    if (!m_pLabel || !m_pShadow) return;
    // Null clears the text instead of being passed on.
    const char* psz = pszText ? pszText : "";
    m_pLabel->setString(psz);
    m_pShadow->setString(psz);
}

void CMobShadowLabelBMFont::setShadowColor(const eng::Color3B& color) {
    if (m_pShadow) m_pShadow->setColor(color);
}

void CMobShadowLabelBMFont::setShadowOffset(const eng::Vec2& offset) {
    if (m_pShadow) m_pShadow->setPosition(offset);
}

void CMobShadowLabelBMFont::setAlignment(eng::TextAlignment alignment) {
    if (!m_pLabel || !m_pShadow) return;
    m_pLabel->setAlignment(alignment);
    m_pShadow->setAlignment(alignment);
}

void CMobShadowLabelBMFont::setColor(const eng::Color3B& color) {
    // The sprite's own colour is not changed, and the shadow keeps the one from setShadowColor().
    if (m_pLabel) m_pLabel->setColor(color);
}

void CMobShadowLabelBMFont::setAnchorPoint(const eng::Vec2& anchor) {
    eng::Sprite::setAnchorPoint(anchor);
    if (m_pLabel) m_pLabel->setAnchorPoint(anchor);
    if (m_pShadow) m_pShadow->setAnchorPoint(anchor);
}
