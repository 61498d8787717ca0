// Clearing lines: the marks of the full lines, the cells' staggered exits and the clear's sound.
#include "board/line_clear.h"

#include <cstdio>

#include "board/board.h"
#include "engine/core/random.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"

namespace {

// Cleared cells start their exit at random moments within this many seconds, so that a line
// dissolves cell by cell.
constexpr float MAX_EXIT_DELAY = 0.15f;

}  // namespace

void markFullLines(Board& board) {
    const int size = board.sizeInPlay();
    // Both passes read the same, unchanged board: a crossing cell is marked once.
    for (int r = 0; r < size; ++r) {
        if (board.rowIsFull(r)) {
            for (int c = 0; c < size; ++c) {
                board.cell(r, c)->mark();
            }
        }
    }
    for (int c = 0; c < size; ++c) {
        if (board.columnIsFull(c)) {
            for (int r = 0; r < size; ++r) {
                board.cell(r, c)->mark();
            }
        }
    }
}

int clearMarkedLines(Board& board, int comboSoundIndex) {
    const int size = board.sizeInPlay();
    int cleared = 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board.cell(r, c);
            if (cell && cell->marked()) {
                ++cleared;
                eliminateCell(board, cell);
            }
        }
    }
    if (cleared == 0) {
        return 0;
    }
    char sound[64];
    std::snprintf(sound, sizeof sound, "res/sound/sfx_combo_%d.mp3", comboSoundIndex);
    playSoundEffect(sound);
    playVibration();
    return cleared;
}

void eliminateCell(Board& board, UBlock* cell) {
    if (!cell) {
        return;
    }
    const int r = cell->row, c = cell->column;
    if (r >= 0 && r < Board::MAP_SIZE && c >= 0 && c < Board::MAP_SIZE &&
        board.cell(r, c) == cell) {
        board.setCell(r, c, nullptr);
    }
    cell->eliminate(eng::random01() * MAX_EXIT_DELAY);
}
