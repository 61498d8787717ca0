// Actions that carry one property of a node (place, scale, turn, opacity, colour) from the value
// it has when the action starts to an end value.
#include <algorithm>
#include <cmath>

#include "engine/actions/action_factories.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

// The end value exactly at t = 1, whatever the rounding of start + (end − start).
float lerp(float start, float end, float t) {
    return t >= 1 ? end : start + (end - start) * t;
}

// Works in float and drops the fraction on the way back to a byte: from 0 to 255 at t = 0.5 gives
// 127.5, stored as 127. The early return makes the last step land on the end value itself.
unsigned char lerpChannel(unsigned char start, unsigned char end, float t) {
    return t >= 1 ? end : (unsigned char)(float(start) + (float(end) - float(start)) * t);
}

// Takes an int because a channel plus a delta can leave the byte range: 250 + 20 = 270 becomes 255
// and 10 - 30 becomes 0. A bare cast would wrap 270 round to 14.
unsigned char clampChannel(int value) {
    return (unsigned char)std::clamp(value, 0, 255);
}

// Moves a node along a straight line. init only stores the request; both end points are worked out
// in startWithTarget, so a relative move counts from wherever the node stands when the action
// starts.
class MoveAction : public IntervalAction {
  public:
    bool init(float duration, Vec2 value, bool relative) {
        value_ = value;
        relative_ = relative;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        // update tests the inherited target_, which this class never assigns itself, so keep the
        // base call. The target must not be null, as it is read straight afterwards.
        IntervalAction::startWithTarget(target);
        start_ = target->position();
        // From (10, 0) with value (5, 5), a relative move ends at (15, 5) and an absolute one at
        // (5, 5).
        end_ = relative_ ? start_ + value_ : value_;
    }
    // Sets the position afresh from start_ and end_ instead of adding a step, so rounding does not
    // build up over the frames and a skipped frame does no harm. A position set by other code in
    // the meantime is overwritten by the next update.
    void update(float t) override {
        if (target_) {
            target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
        }
    }

  private:
    Vec2 value_;
    bool relative_ = false;
    Vec2 start_;
    Vec2 end_;
};

// Scales the two axes independently. Relative values are factors on the starting scale, not
// amounts added to it.
class ScaleAction : public IntervalAction {
  public:
    bool init(float duration, float scaleX, float scaleY, bool relative) {
        valueX_ = scaleX;
        valueY_ = scaleY;
        relative_ = relative;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        startX_ = target->scaleX();
        startY_ = target->scaleY();
        // A start of 2 with a relative value of 1.5 ends at 3. An axis that starts at 0 stays at 0
        // under a relative scale.
        endX_ = relative_ ? startX_ * valueX_ : valueX_;
        endY_ = relative_ ? startY_ * valueY_ : valueY_;
    }
    void update(float t) override {
        if (target_) {
            target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
        }
    }

  private:
    float valueX_ = 1;
    float valueY_ = 1;
    bool relative_ = false;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

// Turns by plain interpolation of the angle, without looking for the shorter way round: from 350
// to 10 the node runs back through 180, and a relative angle may exceed a full turn.
class RotateAction : public IntervalAction {
  public:
    bool init(float duration, float angle, bool relative) {
        value_ = angle;
        relative_ = relative;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        start_ = target->rotation();
        end_ = relative_ ? start_ + value_ : value_;
    }
    void update(float t) override {
        if (target_) {
            target_->setRotation(lerp(start_, end_, t));
        }
    }

  private:
    float value_ = 0;
    bool relative_ = false;
    float start_ = 0;
    float end_ = 0;
};

// Fades from the opacity found at the start to a fixed one. There is no relative form, so end_ is
// already final after init.
class FadeAction : public IntervalAction {
  public:
    bool init(float duration, unsigned char opacity) {
        end_ = opacity;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        start_ = target->opacity();
    }
    void update(float t) override {
        if (target_) {
            target_->setOpacity(lerpChannel(start_, end_, t));
        }
    }

  private:
    unsigned char start_ = 255;
    unsigned char end_ = 255;
};

// Tints towards a fixed colour or by a signed change per channel; the init overload that was
// called decides which.
class TintAction : public IntervalAction {
  public:
    bool init(float duration, Color3B color) {
        value_ = color;
        return initWithDuration(duration);
    }
    // The deltas are short rather than unsigned char so that they can be negative and span the
    // full range from -255 to 255.
    bool init(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
        relative_ = true;
        deltaRed_ = deltaRed;
        deltaGreen_ = deltaGreen;
        deltaBlue_ = deltaBlue;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        start_ = target->color();
        // Clamping the end colour, not each step, spreads the change over the whole duration: 200
        // + 100 ends at 255 and stands at 227 halfway. A clamped tint is not undone by its
        // opposite: 255 - 100 gives 155, not 200.
        end_ = relative_ ? Color3B{clampChannel(start_.r + deltaRed_),
                                   clampChannel(start_.g + deltaGreen_),
                                   clampChannel(start_.b + deltaBlue_)}
                         : value_;
    }
    void update(float t) override {
        if (target_) {
            target_->setColor({lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                               lerpChannel(start_.b, end_.b, t)});
        }
    }

  private:
    // Read only for an absolute tint; the three deltas below are read only for a relative one.
    Color3B value_;
    bool relative_ = false;
    short deltaRed_ = 0;
    short deltaGreen_ = 0;
    short deltaBlue_ = 0;
    Color3B start_;
    Color3B end_;
};

}  // namespace

Action* moveTo(float duration, Vec2 position) {
    return createObject<MoveAction>(duration, position, false);
}

Action* moveBy(float duration, Vec2 delta) {
    return createObject<MoveAction>(duration, delta, true);
}

Action* scaleTo(float duration, float scale) {
    return createObject<ScaleAction>(duration, scale, scale, false);
}

Action* scaleTo(float duration, float scaleX, float scaleY) {
    return createObject<ScaleAction>(duration, scaleX, scaleY, false);
}

Action* scaleBy(float duration, float scale) {
    return createObject<ScaleAction>(duration, scale, scale, true);
}

Action* scaleBy(float duration, float scaleX, float scaleY) {
    return createObject<ScaleAction>(duration, scaleX, scaleY, true);
}

Action* rotateTo(float duration, float angle) {
    return createObject<RotateAction>(duration, angle, false);
}

Action* rotateBy(float duration, float angle) {
    return createObject<RotateAction>(duration, angle, true);
}

Action* fadeTo(float duration, unsigned char opacity) {
    return createObject<FadeAction>(duration, opacity);
}

// Starts from the node's current opacity, not from 0, so a node that is already opaque shows no
// change.
Action* fadeIn(float duration) {
    return fadeTo(duration, 255);
}

Action* fadeOut(float duration) {
    return fadeTo(duration, 0);
}

Action* tintTo(float duration, Color3B color) {
    return createObject<TintAction>(duration, color);
}

// The three deltas select the relative init of TintAction, where the single colour in tintTo
// selects the absolute one.
Action* tintBy(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    return createObject<TintAction>(duration, deltaRed, deltaGreen, deltaBlue);
}

}  // namespace eng
