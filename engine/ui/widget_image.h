// A picture a widget shows: a sprite frame found by its name or, failing that, a whole image
// file. Buttons, image views and loading bars each hold one per picture.
#pragma once

#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/scene/draw_list.h"
#include "engine/scene/node.h"

namespace eng {

class WidgetImage {
  public:
    WidgetImage() = default;
    ~WidgetImage();
    WidgetImage(const WidgetImage&) = delete;
    WidgetImage& operator=(const WidgetImage&) = delete;

    // A sprite frame name first, then an image file. An empty name clears the picture; a name
    // that is neither is logged and clears it too. Returns whether a picture is shown.
    bool load(const std::string& name);
    void setFrame(SpriteFrame* frame);
    SpriteFrame* frame() const { return frame_; }
    // The name last loaded ("" after setFrame).
    const std::string& name() const { return name_; }
    bool isEmpty() const { return frame_ == nullptr; }
    Size size() const;

    // Emits the picture stretched over `localRect`. `share` (0..1) keeps only the left part of
    // both the rectangle and the picture, as a loading bar shows it. Quads without area or
    // alpha are left out.
    void draw(DrawList& list, const AffineTransform& toWorld, const Rect& localRect, Color4B color,
              float share = 1) const;

  private:
    SpriteFrame* frame_ = nullptr;
    std::string name_;
};

// The displayed colour and opacity of a node as a quad colour.
Color4B displayedColor4B(const Node& node);

}  // namespace eng
