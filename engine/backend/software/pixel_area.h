// An area of a renderer's pixels as disjoint rectangles, for repainting only part of a picture.
// Disjoint, because a translucent solid quad filled once per rectangle would otherwise be mixed
// in twice where two of them overlap.
#pragma once

#include <vector>

#include <SDL.h>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

// Every pixel a quad can touch once mapped by `worldToPixel`, with a pixel to spare on each side
// for the renderers' rounding of its edges.
SDL_Rect pixelBounds(const DrawQuad& quad, const AffineTransform& worldToPixel);
// The same for every pixel a world rectangle can touch.
SDL_Rect pixelBounds(const Rect& world, const AffineTransform& worldToPixel);

class PixelArea {
  public:
    // Adds the part of `rect` inside `bounds`; where it meets a rectangle already held the two
    // become their common bounding box, so the rectangles stay disjoint.
    void add(const SDL_Rect& rect, const SDL_Rect& bounds);
    bool isEmpty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Pixels covered, each counted once.
    long long pixelCount() const;

  private:
    std::vector<SDL_Rect> rects_;
};

}  // namespace eng
