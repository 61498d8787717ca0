// Where two frames' pictures can differ, for a backend that repaints only those parts: world
// rectangles outside which both draw lists paint every pixel the same. A pixel outside them is
// covered by the same quads in the same order in both.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

// Changes far apart (a blinking cell on the board, a hand over the tray) stay apart up to this
// many; beyond it the two whose union grows least are joined.
inline constexpr std::size_t MAX_CHANGED_AREAS = 4;

// The smallest world rectangle holding the quad's four corners.
Rect quadBounds(const DrawQuad& quad);

// The bounds of every quad that differs at its place in lists of one length, or else of the
// quads between the two lists' common beginning and common end, gathered into rectangles that
// do not touch one another; none when the lists paint the same. Quads without width or height
// paint nothing and are left out.
std::vector<Rect> changedAreas(const std::vector<DrawQuad>& before,
                               const std::vector<DrawQuad>& after);

}  // namespace eng
