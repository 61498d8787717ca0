// Placement of a node against its parent's edges: the rule a layout file gives a node, and the
// arithmetic that turns it into a position and a size for a given parent size.
#pragma once

#include <optional>

#include "engine/core/geometry.h"

namespace eng {

// Distances in the parent's units; y grows upwards, so "bottom" is the parent's y = 0.
struct EdgeLayout {
    std::optional<float> left;
    std::optional<float> right;
    std::optional<float> top;
    std::optional<float> bottom;
    // Offset of the node's centre from the parent's centre.
    std::optional<float> hcenter;
    std::optional<float> vcenter;
    // The node spans the parent between its two edge distances (0 for one not given).
    bool stretchWidth = false;
    bool stretchHeight = false;
    bool operator==(const EdgeLayout&) const = default;
};

// A node's position (of its anchor, in the parent's space) and content size.
struct EdgeBox {
    Vec2 position;
    Size size;
    bool operator==(const EdgeBox&) const = default;
};

// Where the rule puts a node of the given anchor and scale inside a parent of `parent` size.
// On each axis the first that applies decides: an edge distance on the low side (left,
// bottom), one on the high side (right, top), the centre; a stretched node without any of
// them starts at 0; otherwise that axis keeps `box`. Stretching changes the content size so
// that the scaled node fills its span; rotation is not taken into account.
EdgeBox placeAgainstEdges(const EdgeLayout& layout, Size parent, EdgeBox box, Vec2 anchor,
                          Vec2 scale);

}  // namespace eng
