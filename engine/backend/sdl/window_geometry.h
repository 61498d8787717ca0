// Where the view's frame sits in the window. The frame keeps the shape the window had when the
// game chose its fit; when the window is resized the frame is scaled to fit it and centred, and
// the two sides it does not fill show bars.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/view.h"

namespace eng {

class WindowGeometry {
  public:
    WindowGeometry() = default;
    // `frame` is the view's frame size in pixels; `windowPoints` the window's size in the units
    // of its mouse events; `outputPixels` the size of what the renderer draws (larger than the
    // points on a high-density screen). A size without area (a minimised window) gives a
    // one-to-one mapping that is not usable.
    WindowGeometry(Size frame, Size windowPoints, Size outputPixels);
    bool isUsable() const { return usable_; }

    Size windowPoints() const { return windowPoints_; }
    // Output pixels per frame pixel.
    float scale() const { return scale_; }
    // The output pixel of the frame's top-left corner.
    Vec2 offset() const { return offset_; }
    // The frame's area in output pixels; drawing outside it would land in the bars.
    Rect frameInOutput() const;

    // A window point (mouse or finger) in world coordinates: in the bars, a point outside the
    // visible world.
    Vec2 windowPointToWorld(const View& view, Vec2 point) const;
    Vec2 worldToWindowPoint(const View& view, Vec2 world) const;
    // World coordinates to output pixels, for the painter.
    AffineTransform worldToOutput(const View& view) const;

  private:
    Size frame_{1, 1};
    Size windowPoints_{1, 1};
    Size outputPixels_{1, 1};
    float scale_ = 1;
    Vec2 offset_;
    bool usable_ = false;
};

}  // namespace eng
