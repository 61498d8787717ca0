// The placement test of one piece, prepared once for many positions: the sweeps (the grey test,
// the game-over test, the idle hint) ask it at every cell centre. What does not depend on the
// position is read when it is made: the board's bounds, the tutorial's target, and the piece's
// cells from one world transform. It answers exactly as the cell-by-cell test does, so it must
// not outlive a change of the piece, the board's geometry or the round state; the grid itself is
// read at each question. A touch move asks one position only: fitsOnce answers it without the
// preparation, which would cost as much as the test itself, and stops at the first cell that
// refuses.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "board/cell_mapping.h"
#include "board/game_state.h"
#include "engine/core/geometry.h"

class Block;
class Board;
struct TutorialStep;

class PieceFit {
  public:
    // The tutorial step `state` names, if any, accepts its one target cell only.
    PieceFit(const Board& board, GameState state, const Block& piece);

    // May the piece go down with its anchor at `position` (world coordinates)?
    bool fitsAt(eng::Vec2 position) const;

    // The same answer for one position, with nothing kept.
    static bool fitsOnce(const Board& board, GameState state, const Block& piece,
                         eng::Vec2 position);

  private:
    static constexpr int MATRIX_CELLS = 25;

    const Board& board_;
    const TutorialStep* tutorialStep_ = nullptr;
    float left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
    CellMapping cells_;

    // The smallest and largest of the cells' offsets from the piece (world position minus the
    // piece's), axis by axis, NaN left out: a cell whose sum with the position is NaN is never
    // outside, and for the others the extremes alone decide, since a rounded sum keeps the order
    // of its terms. With no value on an axis they stay infinite, and that axis refuses nothing.
    eng::Vec2 lowest_{INFINITY, INFINITY};
    eng::Vec2 highest_{-INFINITY, -INFINITY};
    int cellCount_ = 0;

    // Each cell's own row and column as an offset from the anchor's board cell, and the span of
    // those offsets.
    std::array<std::int64_t, MATRIX_CELLS> cellRows_ = {};
    std::array<std::int64_t, MATRIX_CELLS> cellColumns_ = {};
    std::int64_t minRow_ = 0, maxRow_ = 0, minColumn_ = 0, maxColumn_ = 0;
};
