/*
 * Sets up window-sized scenes and layers and keeps each layer's input registration in step with
 * whether it is running. The enable flags record what is wanted; onEnter and onExit act on them,
 * and the setters contact a dispatcher only while the layer runs. ColorLayer adds a solid fill of
 * its content area.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

namespace eng {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getWinSize());
    return true;
}

// ---------------------------------------------------------------------------------------

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getWinSize());
    return true;
}

// Removes the layer whatever its flags say, so that neither dispatcher goes on calling a destroyed
// object.
Layer::~Layer() {
    Director& d = Director::instance();
    d.getTouchDispatcher().removeDelegate(this);
    d.getBackKeyDispatcher().removeDelegate(this);
}

void Layer::registerTouch() {
    Director::instance().getTouchDispatcher().addDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::registerBackKey() {
    Director::instance().getBackKeyDispatcher().addDelegate(this);
}

void Layer::setTouchEnabled(bool on) {
    if (m_touchEnabled == on) return;
    m_touchEnabled = on;
    // Before the layer runs, storing the flag is enough, because onEnter reads it.
    if (!m_running) return;
    if (on)
        registerTouch();
    else
        Director::instance().getTouchDispatcher().removeDelegate(this);
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    if (m_touchEnabled && m_running) Director::instance().getTouchDispatcher().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool on) {
    m_swallowsTouches = on;
    // Registers again so that the dispatcher receives the new flag.
    if (m_touchEnabled && m_running) registerTouch();
}

void Layer::setBackKeyEnabled(bool on) {
    if (m_backKeyEnabled == on) return;
    m_backKeyEnabled = on;
    if (!m_running) return;
    if (on)
        registerBackKey();
    else
        Director::instance().getBackKeyDispatcher().removeDelegate(this);
}

// A plain layer claims no touch; subclasses return true to take one.
bool Layer::onTouchBegan(Touch*) {
    return false;
}
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::onBackKey() {}

void Layer::onEnter() {
    // Registers directly, since setTouchEnabled would return early on an unchanged flag.
    if (m_touchEnabled) registerTouch();
    if (m_backKeyEnabled) registerBackKey();
    Node::onEnter();
}

void Layer::onExit() {
    Director& d = Director::instance();
    // The flags stay set, so a layer that enters again is registered again.
    if (m_touchEnabled) d.getTouchDispatcher().removeDelegate(this);
    if (m_backKeyEnabled) d.getBackKeyDispatcher().removeDelegate(this);
    Node::onExit();
}

// ---------------------------------------------------------------------------------------

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
    Layer::init();
    // Must follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer) {
    Color3B c = getDisplayedColor();
    // The quad starts at the node's own origin; the world transform places it.
    renderer.drawSolidQuad(m_worldTransform, {0, 0}, m_contentSize, Color4B(c, getDisplayedOpacity()));
}

}  // namespace eng
