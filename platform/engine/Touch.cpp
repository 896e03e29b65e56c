/*
 * Offers each new touch to the registered delegates in priority and drawing order, and records the
 * touch id in the handler of each one that claims it. Later moves, ends and cancels follow those
 * recorded claims, not the swallow flags. Callbacks may remove delegates: while m_dispatching is
 * set, a removed handler only loses its delegate pointer and is parked in m_removed, to be deleted
 * once the loop is over. The back key has its own simpler list, walked through a copy.
 */
#include "platform/engine/Touch.h"

#include "platform/engine/Node.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    return createAutoreleased<Touch>(id, location);
}

bool Touch::init(int id, const Vec2& location) {
    m_id = id;
    // With all three equal, getDelta() is zero until the first move.
    m_location = m_previous = m_start = location;
    return true;
}

// ---------------------------------------------------------------------------------------

TouchDispatcher::~TouchDispatcher() {
    for (Handler* h : m_handlers) delete h;
    for (Handler* h : m_removed) delete h;
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* d) {
    for (Handler* h : m_handlers)
        if (h->delegate == d) return h;
    return nullptr;
}

void TouchDispatcher::addDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    // Adding a delegate again updates its handler in place, keeping its registration order and the
    // touches it has claimed.
    if (Handler* h = find(delegate)) {
        h->priority = priority;
        h->swallows = swallows;
        return;
    }
    m_handlers.push_back(new Handler{delegate, priority, swallows, m_nextOrder++, {}});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [&](Handler* h) { return h->delegate == delegate; });
    if (it == m_handlers.end()) return;
    Handler* h = *it;
    m_handlers.erase(it);
    // The running loop walks a copied list that still holds this pointer, so the handler must
    // outlive the loop. The null delegate tells the loop to skip it.
    if (m_dispatching) {
        h->delegate = nullptr;
        m_removed.push_back(h);
    } else {
        delete h;
    }
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    if (Handler* h = find(delegate)) h->priority = priority;
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](Handler* h) { return h->delegate == delegate; });
}

void TouchDispatcher::removeAll() {
    for (Handler* h : m_handlers) {
        if (m_dispatching) {
            h->delegate = nullptr;
            m_removed.push_back(h);
        } else {
            delete h;
        }
    }
    m_handlers.clear();
    // Touches in progress are forgotten without a cancel callback; a later move or end for their
    // ids finds nothing and returns.
    m_touches.clear();
}

namespace {
// Position of every node in drawing order (later = drawn on top).
void numberNodes(Node* n, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
    // Sorting first makes the child order match the drawing order. Children with negative z are
    // numbered before their parent, the others after it: with children at z -1, 0 and 2, a count
    // starting at 1 gives them 1, 3 and 4, and the parent 2.
    n->sortChildren();
    const auto& ch = n->getChildren();
    for (Node* c : ch)
        if (c->getZOrder() < 0) numberNodes(c, order, next);
    order[n] = next++;
    for (Node* c : ch)
        if (c->getZOrder() >= 0) numberNodes(c, order, next);
}
Node* rootOf(Node* n) {
    while (n && n->getParent()) n = n->getParent();
    return n;
}
}  // namespace

std::vector<TouchDispatcher::Handler*> TouchDispatcher::orderedHandlers() {
    std::unordered_map<const Node*, unsigned> order;
    // Numbers start at 1 because 0 stands for a handler with no node.
    unsigned next = 1;
    std::vector<Node*> roots;
    for (Handler* h : m_handlers) {
        Node* n = h->delegate ? h->delegate->touchOrderNode() : nullptr;
        Node* r = rootOf(n);
        // Each tree is numbered once, however many delegates sit in it. The counter runs on
        // between trees, so a tree met later counts as drawn above the earlier ones.
        if (r && std::find(roots.begin(), roots.end(), r) == roots.end()) {
            roots.push_back(r);
            numberNodes(r, order, next);
        }
    }
    // Sorting a copy keeps m_handlers in registration order and lets callbacks add or remove
    // handlers without disturbing the list being walked.
    std::vector<Handler*> list = m_handlers;
    auto drawOrder = [&](Handler* h) -> unsigned {
        Node* n = h->delegate ? h->delegate->touchOrderNode() : nullptr;
        auto it = order.find(n);
        return it == order.end() ? 0u : it->second;
    };
    // Handlers without a node come after those with one at the same priority; among equals the
    // latest added goes first.
    std::stable_sort(list.begin(), list.end(), [&](Handler* a, Handler* b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        unsigned oa = drawOrder(a), ob = drawOrder(b);
        if (oa != ob) return oa > ob;  // drawn on top first
        return a->order > b->order;
    });
    return list;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location, const Node* aimedAt) {
    // Only new touches are blocked; moves and ends of touches already down still get through.
    if (!m_enabled) return;
    if (isTouchDown(id)) return;
    RefPtr<Touch> touch = Touch::create(id, location);  // held for this dispatch
    touch->setAimedAt(aimedAt);
    // Stored before any delegate is asked, and kept even if none claims it, so the id counts as
    // down until it is finished.
    m_touches.push_back(touch);
    m_dispatching = true;
    for (Handler* h : orderedHandlers()) {
        if (!h->delegate) continue;
        if (h->delegate->onTouchBegan(touch.get())) {
            // The callback may have removed its own delegate, in which case no claim is recorded.
            // The handler itself still exists, so its swallow flag can be read next.
            if (h->delegate) h->claimed.push_back(id);
            if (h->swallows) break;
        }
    }
    m_dispatching = false;
    for (Handler* h : m_removed) delete h;
    m_removed.clear();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [&](const RefPtr<Touch>& t) { return t->getId() == id; });
    if (it == m_touches.end()) return;
    RefPtr<Touch> touch = *it;  // held for this dispatch
    // Set once before the loop, so every claiming delegate sees the same delta.
    touch->setLocation(location);
    m_dispatching = true;
    for (Handler* h : orderedHandlers()) {
        if (!h->delegate) continue;
        if (std::find(h->claimed.begin(), h->claimed.end(), id) != h->claimed.end())
            h->delegate->onTouchMoved(touch.get());
    }
    m_dispatching = false;
    for (Handler* h : m_removed) delete h;
    m_removed.clear();
}

void TouchDispatcher::finish(int id, const Vec2& location, bool cancelled) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [&](const RefPtr<Touch>& t) { return t->getId() == id; });
    if (it == m_touches.end()) return;
    RefPtr<Touch> touch = std::move(*it);  // the list's reference, dropped after the dispatch
    // Taken off the list before the callbacks, so isTouchDown() is already false for this id while
    // they run.
    m_touches.erase(it);
    // A cancelled touch keeps its last known location; the empty one passed in is ignored.
    if (!cancelled) touch->setLocation(location);
    m_dispatching = true;
    for (Handler* h : orderedHandlers()) {
        if (!h->delegate) continue;
        auto c = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (c == h->claimed.end()) continue;
        // The claim goes before the callback, while the iterator is certain to be valid.
        h->claimed.erase(c);
        if (cancelled)
            h->delegate->onTouchCancelled(touch.get());
        else
            h->delegate->onTouchEnded(touch.get());
    }
    m_dispatching = false;
    for (Handler* h : m_removed) delete h;
    m_removed.clear();
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    finish(id, location, false);
}

void TouchDispatcher::touchCancelled(int id) {
    finish(id, {}, true);
}

bool TouchDispatcher::isTouchDown(int id) const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [&](const RefPtr<Touch>& t) { return t->getId() == id; });
}

void TouchDispatcher::cancelAll() {
    std::vector<int> ids;
    // The ids are copied because finish() erases from m_touches. An id that a callback has already
    // finished is simply not found.
    for (const auto& t : m_touches) ids.push_back(t->getId());
    for (int id : ids) finish(id, {}, true);
}

// ---------------------------------------------------------------------------------------

void BackKeyDispatcher::addDelegate(BackKeyDelegate* delegate) {
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void BackKeyDispatcher::removeDelegate(BackKeyDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

bool BackKeyDispatcher::dispatchBack() {
    if (m_delegates.empty()) return false;
    std::vector<BackKeyDelegate*> copy = m_delegates;
    for (BackKeyDelegate* d : copy) {
        // An earlier callback may have removed this delegate, so the copied pointer is only
        // compared with the live list before it is called. Delegates added meanwhile wait for the
        // next key press.
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end()) d->onBackKey();
    }
    return true;
}

}  // namespace eng
