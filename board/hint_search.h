// The idle hint's choice: among the placements of tray pieces, the one that completes the most
// lines. The hint outlines it; a piece picked up by key starts over it.
#pragma once

#include <optional>

#include "board/game_state.h"
#include "board/map_pos.h"

class Board;
class Tray;

struct HintSpot {
    int slot = -1;
    // The board cell under the piece's anchor.
    MapPos cell;
    int lines = 0;
};

// Over the slots from `firstSlot` to `lastSlot` that hold a piece, every board cell row by row:
// the placement completing strictly the most lines, so ties keep the lower slot, row and column.
// Nothing when no placement completes a line.
// The grid's scratch copy holds the last placement tried.
std::optional<HintSpot> findHintSpot(const Board& board, const Tray& tray, GameState state,
                                     int firstSlot, int lastSlot);
