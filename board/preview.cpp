// The line preview: while a piece hovers where it can be dropped, the cells already lying in the
// lines it would complete take its colour; everywhere else cells show their own colour.
#include "board/game_scene.h"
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

void GameScene::tryChangeColor() {
    Block* piece = heldPiece_.piece();
    if (!piece) {
        return;
    }
    const int size = board_.sizeInPlay();
    const Board::Grid& laid =
        board_.withPieceOver(piece, convertToMapPosition(piece->worldPosition()));

    const int colorNumber = piece->getBlockColor();
    bool inFullRow[Board::MAP_SIZE][Board::MAP_SIZE] = {};
    for (int r = 0; r < size; ++r) {
        bool full = true;
        for (int c = 0; c < size && full; ++c) {
            full = laid[r][c] != nullptr;
        }
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board_.cell(r, c);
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
            UBlock* cell = board_.cell(r, c);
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

void GameScene::revertLinePreview() {
    const int size = board_.sizeInPlay();
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (UBlock* cell = board_.cell(r, c)) {
                showOwnColor(cell);
            }
        }
    }
}
