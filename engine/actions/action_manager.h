// Runs the actions of every node. The manager retains each action while it runs; it does not
// retain the nodes (a node stops its actions when it dies) except during their actions' steps.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/pointer_set.h"

namespace eng {

class Action;
class Node;

// An action may stop itself or others, remove or destroy its node, or start new actions during
// its own step: a frame walks its actions by index, skips those removed meanwhile, and an action
// added during a frame first steps on the next frame.
class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target`. An action already running is logged and left alone.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    // Removes the first running action of the target with that tag.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;
    bool isRunning(const Action* action) const;

    // A paused target's actions keep their progress and do not advance. The paused state is kept
    // while the target has no actions, until forgetTarget.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;
    // Removes the target's actions and its paused state; nodes call it when they die.
    void forgetTarget(const Node* target);

    void update(float dt);

  private:
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        bool removed = false;
    };

    void markRemoved(Entry& entry);
    // Erases removed entries, unless a frame is walking the list.
    void compact();

    std::vector<Entry> entries_;
    PointerSet<const Node> pausedTargets_;
    // Kept empty between compactions for its capacity alone.
    std::vector<Action*> finishedRoom_;
    bool updating_ = false;
    bool hasRemoved_ = false;
};

}  // namespace eng
