// The placement test, split into what a sweep reads once (board and piece) and what it asks at
// each position: the bounds test on the cells' world positions, then either the tutorial's
// target or the grid test on the cells' own rows and columns.
#include "board/piece_fit.h"

#include <algorithm>

#include "board/board.h"
#include "board/tutorial_steps.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace {

// Where the piece's cells lie in the world, relative to the piece: one world transform read for
// all of them.
class CellOffsets {
  public:
    explicit CellOffsets(const Block& piece) : toWorld_(piece.nodeToWorldTransform()) {
        const eng::Size size = piece.contentSize();
        pieceWorld_ = toWorld_.apply(
            eng::Vec2(piece.anchorPoint().x * size.width, piece.anchorPoint().y * size.height));
    }

    eng::Vec2 of(const UBlock& cell) const { return toWorld_.apply(cell.position()) - pieceWorld_; }

  private:
    eng::AffineTransform toWorld_;
    eng::Vec2 pieceWorld_;
};

// The cell's board offset from the anchor's cell, in 64 bits: a cell's row field is any 32-bit
// number.
std::int64_t rowOffset(const UBlock& cell) {
    return std::int64_t(cell.row) - Block::ANCHOR_ROW;
}
std::int64_t columnOffset(const UBlock& cell) {
    return std::int64_t(cell.column) - Block::ANCHOR_COLUMN;
}

// The board's edges count as outside.
bool outside(const eng::Rect& bounds, eng::Vec2 point) {
    return point.y >= bounds.maxY() || point.y <= bounds.minY() || point.x <= bounds.minX() ||
           point.x >= bounds.maxX();
}

// A tutorial step accepts its one target cell only.
bool isTarget(const TutorialStep& step, MapPos anchor) {
    return anchor.row == step.targetRow && anchor.column == step.targetColumn;
}

}  // namespace

PieceFit::PieceFit(const Board& board, GameState state, const Block& piece)
    : board_(board), tutorialStep_(tutorialStepFor(state)), cells_(board.mapping()) {
    const eng::Rect bounds = board.bounds();
    left_ = bounds.minX();
    bottom_ = bounds.minY();
    right_ = bounds.maxX();
    top_ = bounds.maxY();

    const CellOffsets offsets(piece);
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            const UBlock* cell = piece.getCell(pr, pc);
            if (!cell) {
                continue;
            }
            const eng::Vec2 offset = offsets.of(*cell);
            // A NaN compares false and so is passed over.
            lowest_.x = offset.x < lowest_.x ? offset.x : lowest_.x;
            lowest_.y = offset.y < lowest_.y ? offset.y : lowest_.y;
            highest_.x = offset.x > highest_.x ? offset.x : highest_.x;
            highest_.y = offset.y > highest_.y ? offset.y : highest_.y;
            const std::int64_t row = rowOffset(*cell);
            const std::int64_t column = columnOffset(*cell);
            if (cellCount_ == 0) {
                minRow_ = maxRow_ = row;
                minColumn_ = maxColumn_ = column;
            }
            minRow_ = std::min(minRow_, row);
            maxRow_ = std::max(maxRow_, row);
            minColumn_ = std::min(minColumn_, column);
            maxColumn_ = std::max(maxColumn_, column);
            cellRows_[cellCount_] = row;
            cellColumns_[cellCount_] = column;
            ++cellCount_;
        }
    }
}

bool PieceFit::fitsAt(eng::Vec2 position) const {
    // The board's edges count as outside.
    const eng::Vec2 low = position + lowest_, high = position + highest_;
    if (high.y >= top_ || low.y <= bottom_ || low.x <= left_ || high.x >= right_) {
        return false;
    }
    const MapPos anchor = cells_.cellAt(position);
    if (tutorialStep_) {
        return isTarget(*tutorialStep_, anchor);
    }
    // The rows and columns the cells span lie on the board, so every cell's entry is in play.
    const std::int64_t row = anchor.row, column = anchor.column;
    const std::int64_t size = std::clamp(board_.size(), 0, Board::MAP_SIZE);
    if (cellCount_ > 0 && (row + minRow_ < 0 || row + maxRow_ >= size || column + minColumn_ < 0 ||
                           column + maxColumn_ >= size)) {
        return false;
    }
    for (int i = 0; i < cellCount_; ++i) {
        if (board_.cell(int(row + cellRows_[i]), int(column + cellColumns_[i]))) {
            return false;
        }
    }
    return true;
}

bool PieceFit::fitsOnce(const Board& board, GameState state, const Block& piece,
                        eng::Vec2 position) {
    const eng::Rect bounds = board.bounds();
    const CellOffsets offsets(piece);
    const MapPos anchor = board.cellAt(position);
    const TutorialStep* step = tutorialStepFor(state);
    const std::int64_t size = std::clamp(board.size(), 0, Board::MAP_SIZE);
    // Any cell off the board refuses the position, and so, outside the tutorial, does any cell
    // over a taken or missing board cell: whichever is met first answers.
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            const UBlock* cell = piece.getCell(pr, pc);
            if (!cell) {
                continue;
            }
            if (outside(bounds, position + offsets.of(*cell))) {
                return false;
            }
            if (step) {
                continue;
            }
            const std::int64_t row = anchor.row + rowOffset(*cell);
            const std::int64_t column = anchor.column + columnOffset(*cell);
            if (row < 0 || row >= size || column < 0 || column >= size ||
                board.cell(int(row), int(column))) {
                return false;
            }
        }
    }
    return !step || isTarget(*step, anchor);
}
