/*
 * Turns a key press into a touch on the menu item that declares the key. keyDown finds the target,
 * begins a touch at its centre and remembers the key and the point; keyUp or cancel finishes that
 * touch. m_key is non-zero only while such a touch is held, so releasing a key that started
 * nothing has no effect.
 */
#include "platform/engine/Keys.h"

#include "platform/engine/Menu.h"
#include "platform/engine/Touch.h"

namespace eng {

int key::fromName(const std::string& name) {
    if (name == "space") return kSpace;
    if (name == "enter" || name == "return") return kEnter;
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return letter(name[0]);
    return 0;
}

namespace {

bool ShownWithParents(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Checks the menu's own conditions beforehand, so an item that could not take the press does not
// hide one further back that can. An item whose direct parent is not a Menu never qualifies.
bool TakesPress(MenuItem* item, const TouchDispatcher& touches) {
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    return menu && item->isEnabled() && menu->isEnabled() && menu->getState() == Menu::State::Waiting &&
           touches.hasDelegate(menu) && ShownWithParents(item);
}

// Visits in drawing order (children below zero first, then the node, then the rest), so the last
// match is the one drawn on top.
void Find(Node* n, int key, const TouchDispatcher& touches, MenuItem*& found) {
    if (!n->isVisible()) return;
    n->sortChildren();
    const std::vector<Node*> children = n->getChildren();
    for (Node* c : children)
        if (c->getZOrder() < 0) Find(c, key, touches, found);
    if (auto* item = dynamic_cast<MenuItem*>(n);
        item && item->hasShortcutKey(key) && TakesPress(item, touches))
        found = item;
    for (Node* c : children)
        if (c->getZOrder() >= 0) Find(c, key, touches, found);
}

}  // namespace

MenuItem* KeyPresses::findTarget(Node* root, int key, const TouchDispatcher& touches) {
    MenuItem* found = nullptr;
    if (root && key != 0) Find(root, key, touches, found);
    return found;
}

bool KeyPresses::keyDown(int key, Node* scene, Node* notification, TouchDispatcher& touches) {
    if (m_key != 0 || key == 0) return false;
    MenuItem* item = findTarget(notification, key, touches);
    if (!item) item = findTarget(scene, key, touches);
    if (!item) return false;
    const Size size = item->getContentSize();
    const Vec2 centre = item->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
    // The point is kept so that keyUp ends the touch here even if the item has moved.
    m_x = centre.x;
    m_y = centre.y;
    touches.touchBegan(kTouchId, centre, item);
    // When nothing took the touch, m_key stays 0 and the next key can be tried.
    if (!touches.isTouchDown(kTouchId)) return false;
    m_key = key;
    return true;
}

void KeyPresses::keyUp(int key, TouchDispatcher& touches) {
    if (key == 0 || key != m_key) return;
    // Cleared first, because ending the touch can run a callback; a cancel made from there then
    // finds no key held.
    m_key = 0;
    touches.touchEnded(kTouchId, Vec2(m_x, m_y));
}

void KeyPresses::cancel(TouchDispatcher& touches) {
    if (m_key == 0) return;
    m_key = 0;
    touches.touchCancelled(kTouchId);
}

}  // namespace eng
