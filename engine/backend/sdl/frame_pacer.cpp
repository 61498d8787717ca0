#include "engine/backend/sdl/frame_pacer.h"

#include <algorithm>

namespace eng {

float FramePacer::beginFrame(double now, double interval) {
    const double elapsed = started_ ? now - previous_ : interval;
    // Due times advance by whole intervals, so a frame that starts a little late does not delay
    // every later one; a frame that is more than an interval late starts the schedule afresh.
    due_ = started_ ? due_ + interval : now + interval;
    if (due_ <= now) {
        due_ = now + interval;
    }
    started_ = true;
    previous_ = now;
    return float(std::clamp(elapsed, 0.0, MAX_FRAME_TIME));
}

double FramePacer::waitBeforeNextFrame(double now) const {
    return std::max(0.0, due_ - now);
}

}  // namespace eng
