// A horizontal slider: a background bar, a progress bar revealed from the left up to the
// value, and a thumb the finger drags. Reports value changes through a callback.
#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

#include <functional>
#include <string>

namespace eng {

class Slider : public Layer {
public:
    using Callback = std::function<void(Slider* sender, float value)>;
    static Slider* create(const std::string& barFile, const std::string& progressFile,
                          const std::string& thumbFile);
    static Slider* create(Sprite* bar, Sprite* progress, Sprite* thumb);
    bool init(Sprite* bar, Sprite* progress, Sprite* thumb);
    using Layer::init;

    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return m_min; }
    float getMaximumValue() const { return m_max; }
    // Clamped to the range; calls the callback when the value changes.
    void setValue(float v);
    float getValue() const { return m_value; }
    void setCallback(Callback cb) { m_callback = std::move(cb); }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Sprite* getThumb() const { return m_thumb; }
    Sprite* getProgress() const { return m_progress; }
    Sprite* getBar() const { return m_bar; }

    // Value for a point in the slider's own space.
    float valueForLocation(const Vec2& local) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void layoutParts();

    Sprite* m_bar = nullptr;
    Sprite* m_progress = nullptr;
    Sprite* m_thumb = nullptr;
    Rect m_progressFullRect;
    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
    bool m_enabled = true;
    bool m_tracking = false;
    Callback m_callback;
};

}  // namespace eng
