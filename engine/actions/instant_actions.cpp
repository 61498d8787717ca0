// Actions that take no time (a call, showing, hiding, removal) and the wait that does nothing.
#include <utility>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

// InstantAction builds on the rule that a zero duration completes on the first step with t = 1:
// that update calls perform, which each instant action overrides. DelayAction has a real duration
// and an empty update, so it only lets time pass. An instant action uses none of its step's time,
// so a sequence steps its next child with the full remainder in the same frame.
class DelayAction : public IntervalAction {
  public:
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

// Its work happens once, on the step that completes it.
class InstantAction : public IntervalAction {
  public:
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        // Cleared on every start, so that a repeat performs the work once per play.
        performed_ = false;
    }
    void update(float t) override {
        if (t >= 1 && !performed_ && target_) {
            // Set before the call, because the work may restart this action; setting it afterwards
            // would mark the new run as already performed.
            performed_ = true;
            perform(*target_);
        }
    }

  protected:
    bool initInstant() { return initWithDuration(0); }
    virtual void perform(Node& target) = 0;

  private:
    bool performed_ = false;
};

class CallFunction : public InstantAction {
  public:
    bool init(std::function<void()> function) {
        function_ = std::move(function);
        return initInstant();
    }

  protected:
    void perform(Node&) override {
        // Calling an empty std::function would throw.
        if (function_) {
            function_();
        }
    }

  private:
    std::function<void()> function_;
};

class SetVisible : public InstantAction {
  public:
    bool init(bool visible) {
        visible_ = visible;
        return initInstant();
    }

  protected:
    void perform(Node& target) override { target.setVisible(visible_); }

  private:
    bool visible_ = true;
};

class RemoveSelf : public InstantAction {
  public:
    bool init() { return initInstant(); }

  protected:
    // This also stops the node's actions, so a sequence running this one is interrupted and its
    // later children do not start.
    void perform(Node& target) override { target.removeFromParent(true); }
};

}  // namespace

Action* delay(float duration) {
    return createObject<DelayAction>(duration);
}

Action* callFunc(std::function<void()> function) {
    if (!function) {
        logLine("callFunc: an empty function does nothing");
    }
    return createObject<CallFunction>(std::move(function));
}

Action* show() {
    return createObject<SetVisible>(true);
}

Action* hide() {
    return createObject<SetVisible>(false);
}

Action* removeSelf() {
    return createObject<RemoveSelf>();
}

}  // namespace eng
