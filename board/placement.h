// Putting a piece down: its cells become board cells in the grid at once and fall into place on
// screen afterwards, and the piece leaves its tray slot and the node tree.
#pragma once

#include "engine/core/geometry.h"

class Block;
class Board;
class Tray;

namespace eng {
class Node;
}  // namespace eng

// Lays the piece's cells on the board with its anchor over the cell under `position`, the new
// cells joining `cellLayer`. The caller has checked that the piece may go down there.
void placePiece(Board& board, Tray& tray, Block& piece, eng::Vec2 position, eng::Node& cellLayer);
