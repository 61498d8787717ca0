#include "engine/layout/timeline_playhead.h"

#include <cmath>

namespace eng {

namespace {

// Frame times add up from float frame durations (1/60 s is not exact); this much short of a
// frame still counts as reaching it.
constexpr double FRAME_SLACK = 1e-4;

}  // namespace

void TimelinePlayhead::play(int start, int end, bool loop) {
    start_ = start;
    end_ = end;
    loop_ = loop;
    position_ = start;
    playing_ = true;
}

void TimelinePlayhead::hold(int frame) {
    start_ = frame;
    end_ = frame;
    loop_ = false;
    position_ = frame;
    playing_ = false;
}

int TimelinePlayhead::advance(double frames) {
    if (!playing_ || frames <= 0) {
        return 0;
    }
    position_ += frames;
    if (position_ < end_ - FRAME_SLACK) {
        return 0;
    }
    if (!loop_) {
        position_ = end_;
        playing_ = false;
        return 1;
    }
    double length = end_ - start_;
    if (length <= 0) {
        // A looping single frame has no seam to cross: it just stays.
        position_ = end_;
        return 0;
    }
    double wraps = std::floor((position_ - start_ + FRAME_SLACK) / length);
    position_ -= wraps * length;
    if (position_ < start_) {
        position_ = start_;
    }
    return int(wraps);
}

int TimelinePlayhead::currentFrame() const {
    return int(std::floor(position_ + FRAME_SLACK));
}

}  // namespace eng
