/*
 * Builds menu buttons from cached frames, image files or ready nodes, and gives them a repeating
 * scale pulse and text labels. The create functions pass an init step to one helper that
 * allocates, initialises and autoreleases. The pulse keeps two states apart: the stored wish, and
 * the action that is running, so disabling a button can halt the pulse and enabling it can resume
 * it. Font and text are stored separately and may be set in either order, as each setter uses what
 * the other has stored.
 */
#include "moblib/ui/MobButton.h"

#include <cstring>
#include <string>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobStrings.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"

namespace {

bool HasName(const char* psz) {
    return psz && *psz;
}

// A sprite of a cached frame, or null for no name or an unknown frame.
eng::Node* FrameImage(const char* pszName) {
    return HasName(pszName) ? eng::Sprite::createWithSpriteFrameName(pszName) : nullptr;
}

// Two nulls are equal, but null and "" are not, so going from no font or text to an empty one
// counts as a change.
bool SameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

// Runs init once on a new button, which is why the callers may move their callback out inside it.
// A failed init deletes the button and gives null. A finished one is autoreleased, so the caller
// must add it to a parent or retain it to keep it.
template <class Init>
CMobButton* Make(Init init) {
    CMobButton* pButton = new CMobButton();
    if (!init(pButton)) {
        delete pButton;
        return nullptr;
    }
    pButton->autorelease();
    return pButton;
}

}  // namespace

// The resting scale starts at the global content scale and is read here once; later changes to the
// globals do not reach this button.
CMobButton::CMobButton()
    : m_fNormalScaleX(MobLib::g_fContentScaleX), m_fNormalScaleY(MobLib::g_fContentScaleY) {}

CMobButton::~CMobButton() {
    // The action is stopped only while it still has a target; after an outside cleanup there is
    // just the reference to drop.
    if (m_pPulseAction) {
        if (isBouncing()) stopAction(m_pPulseAction.get());
        m_pPulseAction.reset();
    }
    MobStrFree(m_pszFontFile);
    MobStrFree(m_pszText);
}

// ---- creation -------------------------------------------------------------------------

CMobButton* CMobButton::create(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                               Callback callback) {
    return Make([&](CMobButton* p) {
        return p->initWithNormalImage(pszNormal, pszSelected, pszDisabled, std::move(callback));
    });
}

CMobButton* CMobButton::create(const char* pszNormal, const char* pszSelected, Callback callback) {
    return create(pszNormal, pszSelected, nullptr, std::move(callback));
}

CMobButton* CMobButton::createWithFile(const char* pszNormal, const char* pszSelected,
                                       const char* pszDisabled, Callback callback) {
    return Make([&](CMobButton* p) {
        return p->initWithNormalFile(pszNormal, pszSelected, pszDisabled, std::move(callback));
    });
}

CMobButton* CMobButton::createWithFile(const char* pszNormal, const char* pszSelected, Callback callback) {
    return createWithFile(pszNormal, pszSelected, nullptr, std::move(callback));
}

CMobButton* CMobButton::createWithSheet(const char* pszSheet, const char* pszNormal, const char* pszSelected,
                                        const char* pszDisabled, Callback callback) {
    return Make([&](CMobButton* p) {
        return p->initWithNormalSheet(pszSheet, pszNormal, pszSelected, pszDisabled, std::move(callback));
    });
}

CMobButton* CMobButton::create(eng::Node* pNormal, eng::Node* pSelected, eng::Node* pDisabled,
                               Callback callback) {
    return Make([&](CMobButton* p) {
        return p->initWithNormalSprite(pNormal, pSelected, pDisabled, std::move(callback));
    });
}

CMobButton* CMobButton::create(eng::Node* pNormal, eng::Node* pSelected, Callback callback) {
    return create(pNormal, pSelected, nullptr, std::move(callback));
}

bool CMobButton::initWithNormalImage(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                                     Callback callback) {
    // A null or empty name becomes a null image, as does an unknown frame, and is handed on like
    // that.
    return initWithNormalSprite(FrameImage(pszNormal), FrameImage(pszSelected), FrameImage(pszDisabled),
                                std::move(callback));
}

bool CMobButton::initWithNormalFile(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                                    Callback callback) {
    // This path goes straight to the base class, with null names turned into empty strings.
    return eng::MenuItemImage::initWithNormalImage(pszNormal ? pszNormal : "", pszSelected ? pszSelected : "",
                                                   pszDisabled ? pszDisabled : "", std::move(callback));
}

bool CMobButton::initWithNormalSheet(const char* pszSheet, const char* pszNormal, const char* pszSelected,
                                     const char* pszDisabled, Callback callback) {
    // The frames must be in the cache before the names are looked up below. Without a sheet name,
    // the lookup relies on frames cached earlier.
    if (HasName(pszSheet)) eng::SpriteFrameCache::instance().addSpriteFramesWithFile(pszSheet);
    return initWithNormalImage(pszNormal, pszSelected, pszDisabled, std::move(callback));
}

// ---- pulse ------------------------------------------------------------------------------

void CMobButton::startPulse() {
    // A running pulse is left as it is, so changed scales or times need a stop and a new start.
    if (isBouncing()) return;
    // Stopped from outside (the button was cleaned up): start afresh.
    m_pPulseAction.reset();
    // The targets are absolute scales, fixed when the action is made. With a resting scale of 2.0
    // and the default factors, the button goes to 0.95 * 2.0 = 1.9 and then to 1.05 * 2.0 = 2.1,
    // one second each way.
    eng::Sequence* pBreath = eng::Sequence::create(
        {eng::ScaleTo::create(m_fBounceTime, m_fLowScaleX * m_fNormalScaleX, m_fLowScaleY * m_fNormalScaleY),
         eng::ScaleTo::create(m_fBounceTime, m_fHighScaleX * m_fNormalScaleX,
                              m_fHighScaleY * m_fNormalScaleY)});
    m_pPulseAction = eng::RepeatForever::create(pBreath);
    if (!m_pPulseAction) return;
    runAction(m_pPulseAction.get());
}

void CMobButton::stopPulse() {
    // Without a pulse the scale is left untouched. After an outside cleanup the action is still
    // held, so the code goes on and restores the resting scale that the cut-off pulse left behind.
    if (!m_pPulseAction) return;
    if (isBouncing()) stopAction(m_pPulseAction.get());
    m_pPulseAction.reset();
    setScaleX(m_fNormalScaleX);
    setScaleY(m_fNormalScaleY);
}

void CMobButton::setBounce(bool bOn) {
    if (bOn)
        startPulse();
    else
        stopPulse();
}

// Keeps the wish that setEnabled consults later; setBounce alone would not survive being disabled
// and enabled again.
void CMobButton::setBouncing(bool bOn) {
    m_bBouncing = bOn;
    setBounce(bOn);
}

void CMobButton::setEnabled(bool bOn) {
    // Only a wished pulse follows the enabled state, so one started through setBounce alone keeps
    // running on a disabled button.
    if (m_bBouncing) setBounce(bOn);
    eng::MenuItemImage::setEnabled(bOn);
}

// Does not rescale the button itself. stopPulse reads these values too, so a change during a pulse
// decides the scale at which the button comes to rest.
void CMobButton::setBounceNormalScale(float fScale) {
    m_fNormalScaleX = fScale;
    m_fNormalScaleY = fScale;
}
void CMobButton::setBounceNormalScaleX(float fScale) {
    m_fNormalScaleX = fScale;
}
void CMobButton::setBounceNormalScaleY(float fScale) {
    m_fNormalScaleY = fScale;
}

void CMobButton::setBounceScale(float fLow, float fHigh) {
    setBounceScaleX(fLow, fHigh);
    setBounceScaleY(fLow, fHigh);
}
void CMobButton::setBounceScaleX(float fLow, float fHigh) {
    m_fLowScaleX = fLow;
    m_fHighScaleX = fHigh;
}
void CMobButton::setBounceScaleY(float fLow, float fHigh) {
    m_fLowScaleY = fLow;
    m_fHighScaleY = fHigh;
}
void CMobButton::setBounceTime(float fSeconds) {
    m_fBounceTime = fSeconds;
}

// ---- labels -----------------------------------------------------------------------------

void CMobButton::removeLabels() {
    // Walks the addresses of the fields so that each can be nulled: the images own the labels, and
    // a pointer kept after the removal could dangle.
    for (eng::LabelBMFont** ppLabel : {&m_pNormalLabel, &m_pSelectedLabel, &m_pDisabledLabel}) {
        if (*ppLabel) (*ppLabel)->removeFromParent();
        *ppLabel = nullptr;
    }
}

bool CMobButton::setFont(const char* pszFontFile) {
    // This check also makes it harmless to pass the pointer from getFont, which would otherwise be
    // freed before it is copied.
    if (SameText(pszFontFile, m_pszFontFile)) return true;
    removeLabels();
    MobStrFree(m_pszFontFile);
    m_pszFontFile = nullptr;
    if (!pszFontFile) return true;
    m_pszFontFile = MobStrDup(pszFontFile);

    const std::string text = m_pszText ? m_pszText : "";
    const eng::Size size = getContentSize();
    // Label positions come from the button's content size: for 120 by 40 the centre is (60, 20),
    // and the selected label sits at (61, 19).
    const eng::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    struct Slot {
        eng::Node* pImage;
        eng::LabelBMFont** ppLabel;
        eng::Vec2 position;
    };
    const Slot slots[] = {
        {getNormalImage(), &m_pNormalLabel, centre},
        // The pressed look shifts the text with the image.
        {getSelectedImage(), &m_pSelectedLabel, centre + eng::Vec2(1.0f, -1.0f)},
        {getDisabledImage(), &m_pDisabledLabel, centre},
    };
    for (const Slot& slot : slots) {
        // A missing image gets no label; its field stays null and setText passes over it.
        if (!slot.pImage) continue;
        eng::LabelBMFont* pLabel = eng::LabelBMFont::create(text, m_pszFontFile, eng::TextAlignment::Center);
        if (!pLabel) return false;
        pLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        pLabel->setPosition(slot.position);
        // Greys the text to 166 of 255, about 65 percent, on the disabled image only.
        if (slot.ppLabel == &m_pDisabledLabel) pLabel->setColor(eng::Color3B(166, 166, 166));
        // The high z-order draws the label above the image's other children with a lower one.
        slot.pImage->addChild(pLabel, 1000);
        *slot.ppLabel = pLabel;
    }
    return true;
}

void CMobButton::setText(const char* pszText) {
    if (SameText(pszText, m_pszText)) return;
    MobStrFree(m_pszText);
    // Stored even when there are no labels yet, so that a later setFont can show it.
    m_pszText = MobStrDup(pszText);
    const std::string text = m_pszText ? m_pszText : "";
    for (eng::LabelBMFont* pLabel : {m_pNormalLabel, m_pSelectedLabel, m_pDisabledLabel})
        if (pLabel) pLabel->setString(text);
}
