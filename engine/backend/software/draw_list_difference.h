// Where two draw lists paint differently. The quads both lists share, in the same order, paint
// the same pixels; every other quad, whether it appeared, vanished, moved or changed its colour,
// opacity, texture or texture area, may change the pixels under it in either picture. The area
// is the old and new bounds of those quads.
#pragma once

#include <vector>

#include "engine/backend/software/pixel_area.h"
#include "engine/scene/draw_list.h"

namespace eng {

bool sameQuad(const DrawQuad& a, const DrawQuad& b);

// The pixels inside `bounds` that may differ between the pictures of `before` and `after`, both
// mapped by `worldToPixel`. Empty when the lists are the same.
PixelArea changedArea(const std::vector<DrawQuad>& before, const std::vector<DrawQuad>& after,
                      const AffineTransform& worldToPixel, const SDL_Rect& bounds);

}  // namespace eng
