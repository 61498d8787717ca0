// The running actions of all nodes, in the order they were started.
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        logLine("action manager: an action needs an action and a node");
        return;
    }
    if (isRunning(action)) {
        logLine("action manager: the action is already running; not started again");
        return;
    }
    action->retain();
    entries_.push_back(Entry{action, target, false});
    action->startWithTarget(target);
}

bool ActionManager::isRunning(const Action* action) const {
    return std::any_of(entries_.begin(), entries_.end(), [action](const Entry& entry) {
        return !entry.removed && entry.action == action;
    });
}

void ActionManager::markRemoved(Entry& entry) {
    entry.removed = true;
    hasRemoved_ = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.action == action) {
            markRemoved(entry);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) {
            markRemoved(entry);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            markRemoved(entry);
        }
    }
    compact();
}

void ActionManager::removeAllActions() {
    for (Entry& entry : entries_) {
        if (!entry.removed) {
            markRemoved(entry);
        }
    }
    pausedTargets_.clear();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::pauseTarget(const Node* target) {
    pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) {
    pausedTargets_.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.contains(target);
}

void ActionManager::forgetTarget(const Node* target) {
    removeAllActionsFromTarget(target);
    pausedTargets_.erase(target);
}

void ActionManager::compact() {
    if (updating_ || !hasRemoved_) {
        return;
    }
    // Released after erasing: a dying action may release nodes that call back into the manager.
    // The list borrows the room of the last one, so that a frame allocates none; a nested call
    // finds that room taken and makes its own.
    std::vector<Action*> finished;
    finished.swap(finishedRoom_);
    std::erase_if(entries_, [&finished](const Entry& entry) {
        if (entry.removed) {
            finished.push_back(entry.action);
        }
        return entry.removed;
    });
    hasRemoved_ = false;
    for (Action* action : finished) {
        action->release();
    }
    finished.clear();
    if (finished.capacity() > finishedRoom_.capacity()) {
        finishedRoom_.swap(finished);
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions started by the steps below sit past this count and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The vector may grow during the step: work on copies of the entry's pointers.
        Entry entry = entries_[i];
        if (entry.removed || (!pausedTargets_.empty() && pausedTargets_.contains(entry.target))) {
            continue;
        }
        // The step may remove the node or stop the action; both stay alive until it returns.
        entry.target->retain();
        entry.action->step(dt);
        if (entry.action->isDone() && !entries_[i].removed) {
            markRemoved(entries_[i]);
        }
        entry.target->release();
    }
    updating_ = false;
    compact();
}

}  // namespace eng
