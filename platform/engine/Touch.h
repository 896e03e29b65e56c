// Touches and their delivery: targeted delegates ordered by priority (lower numbers first;
// equal priorities go to the one drawn on top first). A delegate that claims a touch in
// began receives its moves and its end or cancel; a swallowing delegate hides a claimed
// touch from the delegates after it. The back key goes to every registered back-key delegate.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

#include <vector>

namespace eng {

class Node;

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    bool init(int id, const Vec2& location);
    int getId() const { return m_id; }
    // Engine points (origin bottom left).
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void setLocation(const Vec2& p) {
        m_previous = m_location;
        m_location = p;
    }
    // A touch made by a key: it presses this one item only (menus pass over their other items).
    // Only compared, never dereferenced.
    const Node* getAimedAt() const { return m_aimedAt; }
    void setAimedAt(const Node* item) { m_aimedAt = item; }

private:
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
    const Node* m_aimedAt = nullptr;
};

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
    // The node whose place in the drawing order breaks priority ties (may be null).
    virtual Node* touchOrderNode() { return nullptr; }
};

class BackKeyDelegate {
public:
    virtual ~BackKeyDelegate() = default;
    virtual void onBackKey() = 0;
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    void addDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void setPriority(TouchDelegate* delegate, int priority);
    bool hasDelegate(const TouchDelegate* delegate) const;
    void removeAll();
    // When disabled (during transitions) new touches are ignored.
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // Input entry points (engine points). `aimedAt`: the touch presses that item only.
    void touchBegan(int id, const Vec2& location, const Node* aimedAt = nullptr);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    bool isTouchDown(int id) const;
    // Cancels every touch in progress (e.g. when the scene changes).
    void cancelAll();
    size_t activeTouches() const { return m_touches.size(); }

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned order;
        std::vector<int> claimed;  // touch ids
    };
    Handler* find(const TouchDelegate* d);
    std::vector<Handler*> orderedHandlers();
    void finish(int id, const Vec2& location, bool cancelled);

    std::vector<Handler*> m_handlers;
    std::vector<RefPtr<Touch>> m_touches;
    unsigned m_nextOrder = 0;
    bool m_enabled = true;
    bool m_dispatching = false;
    std::vector<Handler*> m_removed;
};

class BackKeyDispatcher {
public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    void removeAll() { m_delegates.clear(); }
    // Calls every delegate; returns false when there was none.
    bool dispatchBack();

private:
    std::vector<BackKeyDelegate*> m_delegates;
};

}  // namespace eng
