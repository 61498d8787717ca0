/*
 * Solves the horizontal and the vertical axis separately with one routine, which first settles the
 * content length and then the position of the anchor, since the position depends on the scaled
 * length.
 */
#include "engine/layout/edge_layout.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Axis {
    std::optional<float> low;
    std::optional<float> high;
    std::optional<float> centre;
    bool stretch = false;
};

// One axis: `position` of the anchor and `length` of the content, for a parent `span` long.
void placeOnAxis(const Axis& axis, float span, float anchor, float scale, float& position,
                 float& length) {
    float magnitude = std::fabs(scale);
    // A zero scale would divide by zero below, so such a node keeps its length.
    if (axis.stretch && magnitude > 0) {
        // With a span of 200, low 10, high 30 and scale 0.5, the extent is 160 and the length 320.
        // Distances that exceed the span give 0, not a negative length.
        float extent = std::max(0.0f, span - axis.low.value_or(0) - axis.high.value_or(0));
        length = extent / magnitude;
    }
    float extent = length * magnitude;
    // A mirrored node extends from its anchor the other way.
    float lowOffset = scale >= 0 ? anchor * extent : (1 - anchor) * extent;
    float lowEdge = 0;
    if (axis.low) {
        lowEdge = *axis.low;
    } else if (axis.high) {
        lowEdge = span - *axis.high - extent;
    } else if (axis.centre) {
        lowEdge = span / 2 + *axis.centre - extent / 2;
    } else if (!axis.stretch) {
        // Without any rule on this axis the position stays exactly as it came in.
        return;
    }
    position = lowEdge + lowOffset;
}

}  // namespace

EdgeBox placeAgainstEdges(const EdgeLayout& layout, Size parent, EdgeBox box, Vec2 anchor,
                          Vec2 scale) {
    placeOnAxis({layout.left, layout.right, layout.hcenter, layout.stretchWidth}, parent.width,
                anchor.x, scale.x, box.position.x, box.size.width);
    placeOnAxis({layout.bottom, layout.top, layout.vcenter, layout.stretchHeight}, parent.height,
                anchor.y, scale.y, box.position.y, box.size.height);
    return box;
}

}  // namespace eng
