/*
 * Implements the scene tree: nodes that own children, combine transforms, opacity and colour with
 * their ancestors, and draw in z order. Parents retain their children, while m_parent is a plain
 * back pointer that is cleared on removal. m_running follows onEnter() and onExit() and decides
 * whether new actions and timers start paused; these live in the Director's action manager and
 * scheduler, with the node as their target. Each frame visit() stores the world transform, sorts
 * the children and draws the subtree.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Actions.h"
#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {
// Breaks ties between equal z orders. It is raised on each add and reorder, so the child touched
// last is drawn last among its equals.
unsigned g_arrival = 0;
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() : m_orderOfArrival(++g_arrival) {}

// Actions and timers registered for this node must go, or they would later act on a dead target. A
// child that is still referenced elsewhere survives with no parent.
Node::~Node() {
    Director& d = Director::instance();
    d.getActionManager().removeAllActionsFromTarget(this);
    d.getScheduler().unscheduleAllForTarget(this);
    for (Node* c : m_children) {
        c->m_parent = nullptr;
        c->release();
    }
}

// ---- transform ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // The setters only store values; getNodeToParentTransform() computes from them on each call,
    // so nothing needs invalidating.
    m_position = p;
}
void Node::setAnchorPoint(const Vec2& a) {
    m_anchor = a;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}
void Node::setContentSize(const Size& s) {
    m_contentSize = s;
}
void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
}
void Node::setScaleX(float s) {
    m_scaleX = s;
}
void Node::setScaleY(float s) {
    m_scaleY = s;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

// The rightmost factor applies first: anchor shift, scale, rotation, then position. For a 100 by
// 40 node with a centre anchor, scale 2 and position (200, 100), the corner (0, 0) goes to (-50,
// -20), then (-100, -40), then (100, 60).
Affine Node::getNodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    Affine t = Affine::translation(m_position.x, m_position.y);
    if (m_rotation != 0.0f) t = t * Affine::rotation(m_rotation);
    if (m_scaleX != 1.0f || m_scaleY != 1.0f) t = t * Affine::scaling(m_scaleX, m_scaleY);
    if (ap.x != 0.0f || ap.y != 0.0f) t = t * Affine::translation(-ap.x, -ap.y);
    return t;
}

// Walks up from the current field values, so the result is right even before the next visit()
// refreshes m_worldTransform.
Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().boundsOf(m_contentSize);
}

// ---- display -----------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
}

// Multiplies in each parent's opacity until a parent that does not cascade, which also cuts off
// everything above it. Opacity 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned op = m_opacity;
    for (const Node* n = this; n->m_parent && n->m_parent->m_cascadeOpacity; n = n->m_parent)
        op = op * n->m_parent->m_opacity / 255;
    return static_cast<uint8_t>(op);
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

// Works per channel like the opacity, but follows the colour cascade flag: red 200 under a parent
// red of 128 gives 100.
Color3B Node::getDisplayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* n = this; n->m_parent && n->m_parent->m_cascadeColor; n = n->m_parent) {
        const Color3B& pc = n->m_parent->m_color;
        r = r * pc.r / 255;
        g = g * pc.g / 255;
        b = b * pc.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// ---- tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A node has one parent at a time; it must be removed from the old one before it can be added
    // here.
    if (!child || child == this || child->m_parent) return;
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = ++g_arrival;
    m_children.push_back(child);
    m_reorderDirty = true;
    // A child added to a running node missed the parent's own enter calls, so it gets both now.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Exit calls come before cleanup, while the child still has its parent. The release comes last
// because it may free the child.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<long>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> children;
    // Swapping the list out leaves m_children empty while the callbacks run, so they cannot
    // disturb this loop, and a child they add is kept.
    children.swap(m_children);
    for (Node* c : children) {
        if (m_running) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->m_parent = nullptr;
        c->release();
    }
}

void Node::removeFromParent(bool cleanup) {
    // Goes through the parent's virtual removeChild(), so an override such as the one in Menu
    // takes part.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

// The new arrival number moves the child behind its equals in the list even when zOrder is
// unchanged. Sorting waits until sortChildren() next runs.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrival;
    m_reorderDirty = true;
}

void Node::setZOrder(int z) {
    // The parent has to learn of the change to mark its list for sorting; without a parent the
    // value is just stored until the node is added.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

void Node::sortChildren() {
    if (!m_reorderDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

// ---- life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: one added by a callback is entered by addChild() and is
    // absent from the copy below, so it enters once.
    m_running = true;
    Director& d = Director::instance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->onExitTransitionDidStart();
}

// Actions and timers are only paused here, so a node removed without cleanup picks them up again
// at its next onEnter().
void Node::onExit() {
    Director& d = Director::instance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
    m_running = false;
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->onExit();
}

// Drops actions and timers for the whole subtree, which is what separates a final removal from one
// that expects the node back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->cleanup();
}

// ---- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The action starts paused on a node that is not running; onEnter() resumes it.
    Director::instance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager().removeActionByTag(tag, this);
}
void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().numberOfRunningActions(this);
}

// ---- scheduling --------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // The callback captures a plain this pointer, which is why the destructor unschedules
    // everything for the node.
    Director::instance().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, !m_running);
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    return Director::instance().getScheduler().isUpdateScheduled(this);
}

void Node::update(float) {}

void Node::schedule(Scheduler::Callback fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::instance().getScheduler().schedule(std::move(fn), this, key, interval, repeat, delay,
                                                 !m_running);
}

void Node::scheduleOnce(Scheduler::Callback fn, const std::string& key, float delay) {
    // A repeat count of 0 leaves the single call after the delay.
    schedule(std::move(fn), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAllForTarget(this);
}

// Acts on this node alone, not on its children. Entering the tree again also undoes it, since
// onEnter() resumes the node.
void Node::pause() {
    Director::instance().getScheduler().pauseTarget(this);
    Director::instance().getActionManager().pauseTarget(this);
}

void Node::resume() {
    Director::instance().getScheduler().resumeTarget(this);
    Director::instance().getActionManager().resumeTarget(this);
}

// ---- drawing -----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible) {
    if (!m_visible || !parentVisible) return;
    // Stored first because the children and draw() read it. A hidden node returns before this
    // line, so it keeps the transform of its last visible visit.
    m_worldTransform = parentTransform * getNodeToParentTransform();
    sortChildren();
    visitChildren(renderer, true);
    draw(renderer);
    visitChildren(renderer, false);
}

void Node::visit(Renderer& renderer) {
    // Uses the parent's transform as stored by its last visit, not one computed afresh.
    visit(renderer, m_parent ? m_parent->m_worldTransform : Affine::identity());
}

void Node::visitChildren(Renderer& renderer, bool before) {
    // Indexing with the size read at each step keeps the loop valid if drawing appends a child.
    for (size_t i = 0; i < m_children.size(); ++i) {
        Node* c = m_children[i];
        // Children at z -1 are drawn only in the first pass, behind this node; those at 0 or 5
        // only in the second, in front of it.
        if ((c->m_zOrder < 0) != before) continue;
        c->visit(renderer, m_worldTransform);
    }
}

void Node::draw(Renderer&) {}

}  // namespace eng
