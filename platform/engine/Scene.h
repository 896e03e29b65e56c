// Scenes are the roots the director shows; layers are full-window nodes that receive input.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    // Sized to the window, anchored at its bottom-left corner at the origin.
    bool init() override;
};

class Layer : public Node, public TouchDelegate, public BackKeyDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // Targeted touches: began / moved / ended / cancelled below.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Lower numbers receive touches first (menus use -128 by default).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // The back key reaches onBackKey() while enabled and running.
    virtual void setBackKeyEnabled(bool on);
    bool isBackKeyEnabled() const { return m_backKeyEnabled; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onBackKey() override;
    Node* touchOrderNode() override { return this; }

    void onEnter() override;
    void onExit() override;

protected:
    void registerTouch();
    void registerBackKey();

    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_backKeyEnabled = false;
};

// A layer filled with one colour (dimmers behind popups).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    using Layer::init;
    void draw(Renderer& renderer) override;
};

}  // namespace eng
