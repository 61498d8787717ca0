// The placement test, split into what a sweep reads once (board and piece) and what it asks at
// each position: the bounds test on the cells' world positions, then either the tutorial's
// target or the grid test on the cells' own rows and columns.
#include "board/piece_fit.h"

#include <algorithm>

#include "board/board.h"
#include "board/tutorial_steps.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

PieceFit::PieceFit(const Board& board, GameState state, const Block& piece)
    : board_(board), tutorialStep_(tutorialStepFor(state)), cells_(board.mapping()) {
    const eng::Rect bounds = board.bounds();
    left_ = bounds.minX();
    bottom_ = bounds.minY();
    right_ = bounds.maxX();
    top_ = bounds.maxY();

    const eng::AffineTransform toWorld = piece.nodeToWorldTransform();
    const eng::Size size = piece.contentSize();
    const eng::Vec2 anchorInNode(piece.anchorPoint().x * size.width,
                                 piece.anchorPoint().y * size.height);
    const eng::Vec2 pieceWorld = toWorld.apply(anchorInNode);
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            const UBlock* cell = piece.getCell(pr, pc);
            if (!cell) {
                continue;
            }
            const eng::Vec2 offset = toWorld.apply(cell->position()) - pieceWorld;
            // A NaN compares false and so is passed over.
            lowest_.x = offset.x < lowest_.x ? offset.x : lowest_.x;
            lowest_.y = offset.y < lowest_.y ? offset.y : lowest_.y;
            highest_.x = offset.x > highest_.x ? offset.x : highest_.x;
            highest_.y = offset.y > highest_.y ? offset.y : highest_.y;
            // The cell's board offset from the anchor's cell, in 64 bits: a cell's row field is
            // any 32-bit number.
            const std::int64_t row = std::int64_t(cell->row) - Block::ANCHOR_ROW;
            const std::int64_t column = std::int64_t(cell->column) - Block::ANCHOR_COLUMN;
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
        return anchor.row == tutorialStep_->targetRow &&
               anchor.column == tutorialStep_->targetColumn;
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
