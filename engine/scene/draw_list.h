// What a frame draws: textured quads in drawing order, back first, with world-space corners. The
// director rebuilds it every frame from the running scene; a backend only draws it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"

namespace eng {

// Sprites emit quads of their frame's texture; text labels emit quads of a texture their text
// backend made. The texture pointer is valid until the next frame changes the tree.
struct DrawQuad {
    // Null: a solid quad of `color`.
    Texture* texture = nullptr;
    // World coordinates: bottom-left, bottom-right, top-right, top-left of the content.
    Vec2 corners[4];
    // 0..1 over the texture, v growing downwards, for the same corners.
    Vec2 texCoords[4];
    // The colour multiplies the texture's; alpha is the opacity.
    Color4B color;

    bool operator==(const DrawQuad&) const = default;
};

// The quad over `localRect` (in node space, mapped by `toWorld`). `uvRect` is the texture area
// with its origin at the top-left, 0..1; a negative width or height mirrors it.
DrawQuad quadForRect(const AffineTransform& toWorld, const Rect& localRect, Texture* texture,
                     const Rect& uvRect, Color4B color);

class DrawList {
  public:
    void clear() { items_.clear(); }
    void add(const DrawQuad& quad) { items_.push_back(quad); }
    const std::vector<DrawQuad>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

  private:
    std::vector<DrawQuad> items_;
};

}  // namespace eng
