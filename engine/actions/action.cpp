// The time keeping shared by every action of a fixed duration.
#include "engine/actions/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {

// A frame's dt is a float such as 1/60: an end reached up to this much too early counts as
// reached, so that 60 frames of 1/60 s finish a one-second action.
constexpr double TIME_TOLERANCE = 1e-6;

}  // namespace

bool IntervalAction::initWithDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        logf("action: duration %g is not a time, taking 0", double(duration));
        duration = 0;
    }
    duration_ = duration;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    lastStep_ = 0;
    done_ = false;
}

void IntervalAction::step(float dt) {
    if (done_) {
        return;
    }
    elapsed_ += std::max(0.0f, dt);
    lastStep_ = std::max(0.0f, dt);
    done_ = elapsed_ + TIME_TOLERANCE >= duration_;
    const float t = done_ ? 1.0f : std::clamp(float(elapsed_ / duration_), 0.0f, 1.0f);
    update(t);
}

float IntervalAction::excessTime() const {
    if (!done_) {
        return 0;
    }
    return std::clamp(float(elapsed_ - duration_), 0.0f, lastStep_);
}

}  // namespace eng
