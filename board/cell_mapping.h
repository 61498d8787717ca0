// The board's screen-to-cell mapping: which cell a world point falls in, from the left and top
// edges of cell (0, 0) and the cell pitch. Inline, so that the sweeps of the fit test, which ask
// it at every cell centre, pay for no call; Board::cellAt is this mapping too.
#pragma once

#include <algorithm>
#include <cmath>

#include "board/map_pos.h"
#include "engine/core/geometry.h"

struct CellMapping {
    // Far beyond any board, yet well inside the range of an int: a point from anywhere maps to a
    // clearly outside cell instead of overflowing the conversion.
    static constexpr float FARTHEST_CELL = 1.0e6f;

    float left = 0;
    float top = 0;
    float pitch = 0;

    // Truncation toward zero: up to one pitch left of or above the board still gives 0.
    MapPos cellAt(eng::Vec2 position) const {
        if (pitch <= 0) {
            return {-1, -1};
        }
        return {truncateToCell((position.x - left) / pitch),
                truncateToCell((top - position.y) / pitch)};
    }

    static int truncateToCell(float value) {
        if (std::isnan(value)) {
            return -1;
        }
        return int(std::clamp(value, -FARTHEST_CELL, FARTHEST_CELL));
    }
};
