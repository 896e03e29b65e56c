/*
 * Keeps one entry per node with that node's actions: a list gives the order of stepping, and an
 * index finds the entry of a node. A removal only empties the action's slot; compact drops empty
 * slots and entries later, once no update is running. This lets a step add or remove actions, its
 * own included, while update walks the same lists by position.
 */
#include "platform/engine/ActionManager.h"

#include "platform/engine/Actions.h"
#include "platform/engine/Node.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager() {
    for (Entry* e : m_entries) delete e;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

// The paused argument counts only when the node gets a new entry; an existing entry keeps its own
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        e = new Entry();
        e->target = target;
        e->paused = paused;
        m_entries.push_back(e);
        m_index[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop clears the current one.
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            // Moving the reference out empties the slot first, while the local one keeps the
            // action alive until stop has returned.
            RefPtr<Action> removed = std::move(a);
            action->stop();
            break;
        }
    }
    if (!m_updating) compact();
}

// Drops the first match only; further actions with the same tag go on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> removed = std::move(a);
            removed->stop();
            break;
        }
    }
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (!a) continue;
        RefPtr<Action> removed = std::move(a);
        removed->stop();
    }
    if (!m_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

// Actions of a paused node count too, emptied slots do not.
size_t ActionManager::numberOfRunningActions(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

// Nothing is remembered for a node without an entry, so one paused before its first action depends
// on the argument given to addAction.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++m_updating;
    // The sizes are taken up front, so entries and actions added during this pass wait for the
    // next update.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* e = m_entries[i];
        if (e->paused) continue;
        const size_t n = e->actions.size();
        for (size_t j = 0; j < n && j < e->actions.size(); ++j) {
            RefPtr<Action> a = e->actions[j];  // alive through its step, whatever the step removes
            if (!a) continue;
            a->step(dt);
            // A step that removed its own action has already stopped it and emptied the slot; this
            // test prevents a second stop.
            if (e->actions[j].get() == a.get() && a->isDone()) {
                e->actions[j].reset();
                a->stop();
            }
            // The step may have paused its own node, whose remaining actions then wait.
            if (e->paused) break;
        }
    }
    --m_updating;
    if (!m_updating) compact();
}

void ActionManager::compact() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry* e = *it;
        e->actions.erase(
            std::remove_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return !a; }),
            e->actions.end());
        if (e->actions.empty()) {
            m_index.erase(e->target);
            delete e;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ActionManager::clear() {
    for (Entry* e : m_entries) {
        for (auto& a : e->actions) {
            RefPtr<Action> removed = std::move(a);
            if (removed) removed->stop();
        }
        delete e;
    }
    m_entries.clear();
    m_index.clear();
}

}  // namespace eng
