/*
 * Turns a value between m_min and m_max into a thumb position and a cropped progress picture, and
 * turns touches back into a value. Value changes go through setValue, which clamps, lays out the
 * parts and then runs the callback if the value differs. A touch accepted by onTouchBegan is
 * followed through m_tracking until it ends or is cancelled.
 */
#include "platform/engine/Slider.h"

#include "platform/engine/Menu.h"

#include <algorithm>

namespace eng {

Slider* Slider::create(const std::string& barFile, const std::string& progressFile,
                       const std::string& thumbFile) {
    Sprite* bar = Sprite::create(barFile);
    Sprite* progress = Sprite::create(progressFile);
    Sprite* thumb = Sprite::create(thumbFile);
    if (!bar || !progress || !thumb) return nullptr;
    return create(bar, progress, thumb);
}

Slider* Slider::create(Sprite* bar, Sprite* progress, Sprite* thumb) {
    auto* s = new Slider();
    if (!s->init(bar, progress, thumb)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Slider::init(Sprite* bar, Sprite* progress, Sprite* thumb) {
    if (!bar || !progress || !thumb) return false;
    // Comes first because it sets a window size and corner anchor, both replaced below.
    Layer::init();
    m_anchor = Vec2(0.5f, 0.5f);
    // Plain assignments suffice here: registration happens in onEnter.
    m_touchEnabled = true;
    m_touchPriority = Menu::kDefaultTouchPriority;
    m_swallowsTouches = true;
    m_cascadeOpacity = true;
    m_bar = bar;
    m_progress = progress;
    m_thumb = thumb;
    // Kept because layoutParts overwrites the sprite's rectangle; each crop starts from this full
    // one.
    m_progressFullRect = progress->getTextureRect();
    setContentSize(bar->getContentSize());
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(0, m_contentSize.height / 2);
    progress->setAnchorPoint({0, 0.5f});
    progress->setPosition(0, m_contentSize.height / 2);
    thumb->setAnchorPoint({0.5f, 0.5f});
    addChild(bar, 0);
    addChild(progress, 1);
    addChild(thumb, 2);
    layoutParts();
    return true;
}

void Slider::setMinimumValue(float v) {
    m_min = v;
    // Drags the other limit along, since std::clamp in setValue needs m_min <= m_max. The setValue
    // call may then run the callback if the old value no longer fits.
    if (m_max < m_min) m_max = m_min;
    setValue(m_value);
    layoutParts();
}

void Slider::setMaximumValue(float v) {
    m_max = v;
    if (m_min > m_max) m_min = m_max;
    setValue(m_value);
    layoutParts();
}

void Slider::setValue(float v) {
    v = std::clamp(v, m_min, m_max);
    if (v == m_value) {
        layoutParts();
        return;
    }
    m_value = v;
    layoutParts();
    if (m_callback) {
        RefPtr<Slider> self(this);  // the callback may remove the slider
        // Calls a copy, so the callback may replace m_callback while it runs.
        Callback cb = m_callback;
        cb(this, m_value);
    }
}

void Slider::layoutParts() {
    if (!m_thumb) return;
    // An empty range puts the thumb at the left instead of dividing by zero. For 0 to 10, a value
    // of 2.5 on a 200 wide bar puts the thumb at 50 and shows a quarter of the progress picture.
    float f = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
    m_thumb->setPosition(m_contentSize.width * f, m_contentSize.height / 2);
    Rect r = m_progressFullRect;
    r.size.width *= f;
    m_progress->setTextureRect(r);
    m_progress->setVisible(r.size.width > 0.0f);
}

float Slider::valueForLocation(const Vec2& local) const {
    float w = m_contentSize.width;
    // Touches in the slack beyond either end give the end values.
    float f = w > 0 ? std::clamp(local.x / w, 0.0f, 1.0f) : 0.0f;
    return m_min + f * (m_max - m_min);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!m_enabled || !m_visible) return false;
    // A hidden ancestor hides the slider too, though its own flag stays set.
    for (Node* p = m_parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // The touch area grows to cover the thumb at both ends. A 200 x 10 bar with a 30 x 30 thumb
    // accepts x from -15 to 215 and y from -10 to 20.
    float slackX = m_thumb->getContentSize().width / 2, slackY = m_thumb->getContentSize().height / 2;
    float top = std::max(m_contentSize.height, m_contentSize.height / 2 + slackY);
    float bottom = std::min(0.0f, m_contentSize.height / 2 - slackY);
    if (local.x < -slackX || local.x > m_contentSize.width + slackX || local.y < bottom || local.y > top)
        return false;
    m_tracking = true;
    // The thumb jumps to the touch at once, without waiting for a move.
    setValue(valueForLocation(local));
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (m_tracking) setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
}

void Slider::onTouchEnded(Touch* touch) {
    if (m_tracking) setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
    m_tracking = false;
}

void Slider::onTouchCancelled(Touch*) {
    // The value reached so far is kept, not rolled back.
    m_tracking = false;
}

}  // namespace eng
