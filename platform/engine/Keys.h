// The keyboard as the game sees it: a key is delivered as a press of the button that declares it
// (MenuItem::setShortcutKeys), a touch at the button's centre aimed at that button alone. So a key
// does what a tap on the button would do at that moment: nothing while the button is hidden, off,
// in a menu that takes no touches, or covered by something that takes the touch first; a key held
// down is a finger held down (a menu's long press).
#pragma once

#include <string>

namespace eng {

class Node;
class MenuItem;
class TouchDispatcher;

// Key codes: the character the key types (letters lower case); Escape stays the back key.
namespace key {
constexpr int kSpace = ' ';
constexpr int kEnter = '\r';
constexpr int letter(char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
// A key by name ("space", "enter", "m", ...), or 0 when the name is none of the keys.
int fromName(const std::string& name);
}  // namespace key

class KeyPresses {
public:
    // The front-most item under `root` (drawing order) that declares `key` and would take a press
    // now: visible with all its parents, enabled, in an enabled menu that is waiting for a touch
    // and receives touches. Null when there is none.
    static MenuItem* findTarget(Node* root, int key, const TouchDispatcher& touches);
    // The key went down: its touch begins on the target in the running scene or the notification
    // node (the one drawn on top wins). False when no button took it. One key is down at a time:
    // another key pressed meanwhile is ignored.
    bool keyDown(int key, Node* scene, Node* notification, TouchDispatcher& touches);
    // The key came up: its touch ends where it began.
    void keyUp(int key, TouchDispatcher& touches);
    // The keys held are let go without pressing anything (the window lost the keyboard).
    void cancel(TouchDispatcher& touches);
    int heldKey() const { return m_key; }

    static constexpr int kTouchId = 1 << 20;  // apart from the mouse's and the driver's touches

private:
    int m_key = 0;
    float m_x = 0, m_y = 0;
};

}  // namespace eng
