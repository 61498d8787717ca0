// Line clearing: after a placement every full row and column is marked, scored and cleared
// together; the same full-line count on a scratch copy predicts what a placement would clear.
#include <cstdio>

#include "board/game_scene.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"

namespace {

// Cleared cells start their exit at random moments within this many seconds, so that a line
// dissolves cell by cell.
constexpr float MAX_EXIT_DELAY = 0.15f;

}  // namespace

int GameScene::countFullLines() const {
    return board_.countFullLines();
}

void GameScene::check() {
    const int size = board_.sizeInPlay();
    // Both passes read the same, unchanged board: a crossing cell is marked once.
    for (int r = 0; r < size; ++r) {
        if (board_.rowIsFull(r)) {
            for (int c = 0; c < size; ++c) {
                board_.cell(r, c)->mark();
            }
        }
    }
    for (int c = 0; c < size; ++c) {
        if (board_.columnIsFull(c)) {
            for (int r = 0; r < size; ++r) {
                board_.cell(r, c)->mark();
            }
        }
    }
    checkAndAddCoin();
    int cleared = 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board_.cell(r, c);
            if (cell && cell->marked()) {
                ++cleared;
                eliminateBlock(cell);
            }
        }
    }
    if (cleared == 0) {
        checkPreBlock();
        return;
    }
    char sound[64];
    std::snprintf(sound, sizeof sound, "res/sound/sfx_combo_%d.mp3", scoring_.comboSoundIndex());
    playSoundEffect(sound);
    playVibration();
}

void GameScene::eliminateBlock(UBlock* cell) {
    if (!cell) {
        return;
    }
    const int r = cell->row, c = cell->column;
    if (r >= 0 && r < Board::MAP_SIZE && c >= 0 && c < Board::MAP_SIZE &&
        board_.cell(r, c) == cell) {
        board_.setCell(r, c, nullptr);
    }
    cell->eliminate(eng::random01() * MAX_EXIT_DELAY);
}

int GameScene::checkCanEliminateBlock(Block* piece, eng::Vec2 position) {
    return board_.countFullLinesWith(piece, convertToMapPosition(position));
}
