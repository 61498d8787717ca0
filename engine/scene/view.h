// The window or canvas the game draws into, and how the world maps onto it. The game lays out in
// world units of its design resolution; the fit policy decides which side of the design fills
// the frame.
#pragma once

#include "engine/core/geometry.h"

namespace eng {

enum ResolutionPolicy {
    // The design width fills the frame's width; the visible height follows the frame's shape.
    RESOLUTION_POLICY_FIXED_WIDTH,
    // The design height fills the frame's height; the visible width follows the frame's shape.
    RESOLUTION_POLICY_FIXED_HEIGHT,
};

// With both policies the whole frame shows world, without borders: world (0, 0) is the frame's
// bottom-left corner, so visibleOrigin() is (0, 0) and the visible size is the world area shown.
// Until a design resolution is set, one world unit is one frame pixel.
class View {
  public:
    // A portrait window until the backend reports its own.
    static constexpr Size DEFAULT_FRAME_SIZE{640, 960};

    Size frameSize() const { return frameSize_; }
    // A size without area is logged and ignored.
    void setFrameSize(Size size);
    // A size without area is logged and ignored.
    void setDesignResolution(Size size, ResolutionPolicy policy);
    Size designResolution() const { return designResolution_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    Size visibleSize() const;
    Vec2 visibleOrigin() const { return Vec2(); }
    // Frame pixels per world unit.
    float scale() const;
    // Frame pixels have their origin at the top-left and y growing downwards.
    Vec2 frameToWorld(Vec2 framePixel) const;
    Vec2 worldToFrame(Vec2 world) const;
    // How many art pixels the backends take for a world unit; the game may set it.
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor);

    void reset() { *this = View(); }

  private:
    Size frameSize_ = DEFAULT_FRAME_SIZE;
    Size designResolution_;
    ResolutionPolicy policy_ = RESOLUTION_POLICY_FIXED_WIDTH;
    bool hasDesignResolution_ = false;
    float contentScaleFactor_ = 1;
};

}  // namespace eng
