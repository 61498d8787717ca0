// An action changes a node over time (moves it, fades it, plays its frames...). The director's
// action manager steps every running action once per frame with the frame's time.
#pragma once

#include "engine/core/ref.h"

namespace eng {

class Node;

inline constexpr int ACTION_TAG_NONE = -1;

class Action : public Ref {
  public:
    // Binds the action to its node and rewinds it to its beginning. Composite actions call it
    // again to replay a child.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances the action by `dt` seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Once done: how much of the time given to the finishing step lies past the action's end.
    // A sequence hands it to its next child so that long chains do not drift.
    virtual float excessTime() const = 0;
    // Detaches the action from its node; it no longer changes it.
    virtual void stop() { target_ = nullptr; }
    // Seconds from start to end; infinity for an action that never ends.
    virtual float duration() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;

  private:
    int tag_ = ACTION_TAG_NONE;
};

// An action of a fixed duration whose state is a function of its progress t = elapsed / duration,
// clamped to [0, 1]. A zero duration completes on the first step with t = 1.
class IntervalAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float excessTime() const override;
    float duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

    // Puts the target in its state at progress t.
    virtual void update(float t) = 0;

  protected:
    // A negative or non-finite duration is logged and taken as 0.
    bool initWithDuration(float duration);

  private:
    float duration_ = 0;
    // Kept in double so that the sum of many frame times stays exact to the float's precision.
    double elapsed_ = 0;
    float lastStep_ = 0;
    bool done_ = false;
};

}  // namespace eng
