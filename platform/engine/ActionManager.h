// Runs the actions of every node, one step per frame, in the order they were started.
#pragma once

#include "platform/engine/Ref.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    // Frees what is left without stopping it (clear() stops the actions first).
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every running action by dt; finished actions are stopped and dropped.
    void update(float dt);
    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        bool paused = false;
        std::vector<RefPtr<Action>> actions;  // an empty slot marks a removed action
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<Entry*> m_entries;
    std::unordered_map<const Node*, Entry*> m_index;
    int m_updating = 0;
};

}  // namespace eng
