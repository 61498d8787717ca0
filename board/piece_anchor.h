// The anchor rule: a piece over the board puts its anchor, matrix slot (4, 2), on the board cell
// under its origin, and each other slot of its matrix as many rows and columns away from it.
#pragma once

#include "board/map_pos.h"
#include "pieces/block.h"

// The board cell of matrix slot (matrixRow, matrixColumn) when the anchor lies over `anchor`. It
// may lie off the board.
inline MapPos boardCellOf(MapPos anchor, int matrixRow, int matrixColumn) {
    return {anchor.column + matrixColumn - Block::ANCHOR_COLUMN,
            anchor.row + matrixRow - Block::ANCHOR_ROW};
}
