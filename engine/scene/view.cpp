// The fit of the design resolution to the frame.
#include "engine/scene/view.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {

// Turns away NaN, infinity, zero and negative sides, so that scale() divides by a positive design
// side.
bool hasArea(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
           size.height > 0;
}

}  // namespace

void View::setFrameSize(Size size) {
    if (!hasArea(size)) {
        logf("view: frame size %g x %g ignored", double(size.width), double(size.height));
        return;
    }
    frameSize_ = size;
}

void View::setDesignResolution(Size size, ResolutionPolicy policy) {
    if (!hasArea(size)) {
        logf("view: design resolution %g x %g ignored", double(size.width), double(size.height));
        return;
    }
    designResolution_ = size;
    policy_ = policy;
    hasDesignResolution_ = true;
}

// A frame of 640 x 960 with a design of 320 x 400 gives 2 for fixed width and 2.4 for fixed
// height.
float View::scale() const {
    if (!hasDesignResolution_) {
        return 1;
    }
    return policy_ == RESOLUTION_POLICY_FIXED_WIDTH ? frameSize_.width / designResolution_.width
                                                    : frameSize_.height / designResolution_.height;
}

// The side chosen by the policy comes out as the design's own: in that example fixed width shows
// 320 x 480.
Size View::visibleSize() const {
    const float s = scale();
    return Size(frameSize_.width / s, frameSize_.height / s);
}

Vec2 View::frameToWorld(Vec2 framePixel) const {
    const float s = scale();
    // Subtracting from the frame height turns the y axis over: at scale 2 in a frame 960 high,
    // pixel (100, 960) is world (50, 0). worldToFrame undoes these steps in reverse and must
    // change with them.
    return Vec2(framePixel.x / s, (frameSize_.height - framePixel.y) / s) + visibleOrigin();
}

Vec2 View::worldToFrame(Vec2 world) const {
    const float s = scale();
    const Vec2 p = world - visibleOrigin();
    return Vec2(p.x * s, frameSize_.height - p.y * s);
}

void View::setContentScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0) {
        logf("view: content scale factor %g ignored", double(factor));
        return;
    }
    contentScaleFactor_ = factor;
}

}  // namespace eng
