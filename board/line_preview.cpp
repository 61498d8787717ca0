// The line preview, read off the grid with the hovering piece laid over it.
#include "board/line_preview.h"

#include "board/board.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace {

void showPreviewColor(UBlock* cell, int colorNumber) {
    // A new colour resets the state, so the preview's state comes after it.
    cell->setBlockColor(colorNumber);
    cell->setState(BLOCK_STATE_PLACED);
}

void showOwnColor(UBlock* cell) {
    cell->setOriginColor();
    cell->setState(BLOCK_STATE_NORMAL);
}

}  // namespace

void showLinePreview(Board& board, const Block& piece, MapPos anchor) {
    const int size = board.sizeInPlay();
    const Board::Grid& laid = board.withPieceOver(&piece, anchor);

    const int colorNumber = piece.getBlockColor();
    bool inFullRow[Board::MAP_SIZE][Board::MAP_SIZE] = {};
    for (int r = 0; r < size; ++r) {
        bool full = true;
        for (int c = 0; c < size && full; ++c) {
            full = laid[r][c] != nullptr;
        }
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board.cell(r, c);
            if (!cell) {
                continue;
            }
            if (full) {
                inFullRow[r][c] = true;
                showPreviewColor(cell, colorNumber);
            } else {
                showOwnColor(cell);
            }
        }
    }
    // A cell of a full row keeps the preview even when its column is not full.
    for (int c = 0; c < size; ++c) {
        bool full = true;
        for (int r = 0; r < size && full; ++r) {
            full = laid[r][c] != nullptr;
        }
        for (int r = 0; r < size; ++r) {
            UBlock* cell = board.cell(r, c);
            if (!cell || inFullRow[r][c]) {
                continue;
            }
            if (full) {
                showPreviewColor(cell, colorNumber);
            } else {
                showOwnColor(cell);
            }
        }
    }
}

void clearLinePreview(const Board& board) {
    const int size = board.sizeInPlay();
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (UBlock* cell = board.cell(r, c)) {
                showOwnColor(cell);
            }
        }
    }
}
