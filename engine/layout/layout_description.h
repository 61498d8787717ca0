// A layout file as read, before any node exists: the design size, a tree of node descriptions
// and an optional timeline. Members a file leaves out stay empty, so that the node's own default
// holds (and an embedded layout keeps its own values).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/layout/edge_layout.h"
#include "engine/layout/timeline_data.h"
#include "engine/ui/text_alignment.h"

namespace eng {

enum NodeKind {
    NODE_KIND_NODE,
    // A widget without content: a rectangle that can take touches.
    NODE_KIND_PANEL,
    NODE_KIND_SPRITE,
    NODE_KIND_IMAGE,
    NODE_KIND_BUTTON,
    NODE_KIND_TEXT,
    NODE_KIND_BITMAP_TEXT,
    NODE_KIND_LOADING_BAR,
    NODE_KIND_TEXT_INPUT,
    // The tree of another layout file, embedded here.
    NODE_KIND_LAYOUT,
};

struct NodeDescription {
    NodeKind kind = NODE_KIND_NODE;
    std::string name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<int> opacity;
    std::optional<Color3B> color;
    std::optional<bool> visible;
    std::optional<int> z;
    std::optional<bool> cascadeOpacity;
    std::optional<bool> cascadeColor;
    // A sprite frame name (sprites, images, loading bars).
    std::string frame;
    // An image file (sprites, images, loading bars).
    std::string image;
    // Button pictures, each a sprite frame name or an image file.
    std::string normal;
    std::string pressed;
    std::string disabled;
    // Widgets only.
    std::optional<bool> enabled;
    std::optional<bool> touchEnabled;
    std::optional<bool> swallowTouches;
    std::string font;
    std::optional<float> fontSize;
    std::optional<std::string> text;
    std::optional<TextHAlignment> hAlign;
    std::optional<TextVAlignment> vAlign;
    // Text labels: strokes thickened by `weight` units; a band of `outlineWidth` units in
    // `outlineColor` (black when only the width is given) around them.
    std::optional<float> weight;
    std::optional<Color3B> outlineColor;
    std::optional<float> outlineWidth;
    std::string placeholder;
    std::optional<int> maxLength;
    std::optional<float> percent;
    // The embedded layout file of a NODE_KIND_LAYOUT node.
    std::string file;
    std::optional<EdgeLayout> layout;
    std::vector<NodeDescription> children;
};

struct LayoutDescription {
    Size size;
    NodeDescription root;
    std::optional<TimelineData> timeline;
};

}  // namespace eng
