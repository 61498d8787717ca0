/*
 * Maps between window points, output pixels and world coordinates by passing through the frame. A
 * window point is stretched to output pixels, offset and scale take it to frame pixels, and the
 * view turns those into world coordinates; the way back reverses each step. The constructor fixes
 * scale and offset, and the other methods only read them.
 */
#include "engine/backend/sdl/window_geometry.h"

#include <algorithm>

namespace eng {

namespace {

bool hasArea(Size size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

WindowGeometry::WindowGeometry(Size frame, Size windowPoints, Size outputPixels) {
    if (!hasArea(frame) || !hasArea(windowPoints) || !hasArea(outputPixels)) {
        // The members keep their defaults of 1, so the divisions in the mappings do not meet a
        // zero.
        return;
    }
    frame_ = frame;
    windowPoints_ = windowPoints;
    outputPixels_ = outputPixels;
    usable_ = true;
    // The smaller ratio lets the whole frame fit: 800 x 600 in 1600 x 900 gives min(2, 1.5) = 1.5,
    // so 1200 x 900 at offset (200, 0).
    scale_ = std::min(outputPixels.width / frame.width, outputPixels.height / frame.height);
    offset_ = Vec2((outputPixels.width - frame.width * scale_) / 2,
                   (outputPixels.height - frame.height * scale_) / 2);
}

Rect WindowGeometry::frameInOutput() const {
    return Rect(offset_, Size(frame_.width * scale_, frame_.height * scale_));
}

Vec2 WindowGeometry::windowPointToWorld(const View& view, Vec2 point) const {
    const Vec2 output(point.x * outputPixels_.width / windowPoints_.width,
                      point.y * outputPixels_.height / windowPoints_.height);
    return view.frameToWorld((output - offset_) / scale_);
}

Vec2 WindowGeometry::worldToWindowPoint(const View& view, Vec2 world) const {
    const Vec2 output = view.worldToFrame(world) * scale_ + offset_;
    return Vec2(output.x * windowPoints_.width / outputPixels_.width,
                output.y * windowPoints_.height / outputPixels_.height);
}

AffineTransform WindowGeometry::worldToOutput(const View& view) const {
    // The view's mapping is affine: three points pin it down.
    const Vec2 origin = view.worldToFrame(Vec2());
    const Vec2 alongX = view.worldToFrame(Vec2(1, 0)) - origin;
    const Vec2 alongY = view.worldToFrame(Vec2(0, 1)) - origin;
    return {alongX.x * scale_,
            alongX.y * scale_,
            alongY.x * scale_,
            alongY.y * scale_,
            offset_.x + origin.x * scale_,
            offset_.y + origin.y * scale_};
}

}  // namespace eng
