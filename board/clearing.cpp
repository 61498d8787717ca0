// Line clearing: after a placement every full row and column is marked, scored and cleared
// together; the same full-line count on a scratch copy predicts what a placement would clear.
#include <algorithm>
#include <cstdio>

#include "board/feedback.h"
#include "board/game_scene.h"
#include "board/piece_anchor.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace {

using Grid = UBlock * [GameScene::MAP_SIZE][GameScene::MAP_SIZE];

bool rowIsFull(const Grid& grid, int size, int row) {
    for (int c = 0; c < size; ++c) {
        if (!grid[row][c]) {
            return false;
        }
    }
    return true;
}

bool columnIsFull(const Grid& grid, int size, int column) {
    for (int r = 0; r < size; ++r) {
        if (!grid[r][column]) {
            return false;
        }
    }
    return true;
}

int fullLines(const Grid& grid, int size) {
    int lines = 0;
    for (int i = 0; i < size; ++i) {
        lines += rowIsFull(grid, size, i) ? 1 : 0;
    }
    for (int i = 0; i < size; ++i) {
        lines += columnIsFull(grid, size, i) ? 1 : 0;
    }
    return lines;
}

// Cleared cells start their exit at random moments within this many seconds, so that a line
// dissolves cell by cell.
constexpr float MAX_EXIT_DELAY = 0.15f;

}  // namespace

int GameScene::countFullLines() const {
    return fullLines(mapCells, std::min(boardSize, MAP_SIZE));
}

void GameScene::check() {
    const int size = std::min(boardSize, MAP_SIZE);
    // Both passes read the same, unchanged board: a crossing cell is marked once.
    for (int r = 0; r < size; ++r) {
        if (rowIsFull(mapCells, size, r)) {
            for (int c = 0; c < size; ++c) {
                mapCells[r][c]->mark();
            }
        }
    }
    for (int c = 0; c < size; ++c) {
        if (columnIsFull(mapCells, size, c)) {
            for (int r = 0; r < size; ++r) {
                mapCells[r][c]->mark();
            }
        }
    }
    checkAndAddCoin();
    int cleared = 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            UBlock* cell = mapCells[r][c];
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
    std::snprintf(sound, sizeof sound, "res/sound/sfx_combo_%d.mp3", comboSoundIndex);
    playSoundEffect(sound);
    playVibration();
}

void GameScene::eliminateBlock(UBlock* cell) {
    if (!cell) {
        return;
    }
    const int r = cell->row, c = cell->column;
    if (r >= 0 && r < MAP_SIZE && c >= 0 && c < MAP_SIZE && mapCells[r][c] == cell) {
        mapCells[r][c] = nullptr;
    }
    cell->eliminate(eng::random01() * MAX_EXIT_DELAY);
}

void GameScene::layPieceOverCopy(const Block* piece, MapPos anchor) {
    std::copy(&mapCells[0][0], &mapCells[0][0] + MAP_SIZE * MAP_SIZE, &mapCopy[0][0]);
    if (!piece) {
        return;
    }
    const int size = std::min(boardSize, MAP_SIZE);
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            UBlock* cell = piece->getCell(pr, pc);
            if (!cell) {
                continue;
            }
            const MapPos under = boardCellOf(anchor, pr, pc);
            // Callers test the placement first; a cell off the board is skipped rather than
            // written outside the grid.
            if (under.row >= 0 && under.row < size && under.column >= 0 && under.column < size) {
                mapCopy[under.row][under.column] = cell;
            }
        }
    }
}

int GameScene::checkCanEliminateBlock(Block* piece, eng::Vec2 position) {
    layPieceOverCopy(piece, convertToMapPosition(position));
    return fullLines(mapCopy, std::min(boardSize, MAP_SIZE));
}
