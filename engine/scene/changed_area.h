// Where two frames' pictures can differ, for a backend that repaints only those parts: world
// rectangles outside which both draw lists paint every pixel the same. The quads both lists
// share, in the same order, paint the same pixels; every other quad, whether it appeared,
// vanished, moved or changed its colour, opacity, texture or texture area, may change the
// pixels under it in either picture, so the rectangles hold its old and new bounds.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

// The smallest world rectangle holding the quad's four corners.
Rect quadBounds(const DrawQuad& quad);

// The bounds of the quads that differ, gathered into rectangles that do not touch one another;
// none when the lists paint the same. Quads without width or height paint nothing and are left
// out. Beyond `maxAreas` rectangles the two whose union grows least are joined, for a backend
// that pays for each rectangle.
std::vector<Rect> changedAreas(const std::vector<DrawQuad>& before,
                               const std::vector<DrawQuad>& after,
                               std::size_t maxAreas = std::numeric_limits<std::size_t>::max());

}  // namespace eng
