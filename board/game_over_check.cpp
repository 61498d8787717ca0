// The game-over test over the tray as it stands, and the trial turns that look for a placement.
#include "board/game_over_check.h"

#include "board/board.h"
#include "board/piece_fit.h"
#include "board/round.h"
#include "board/tray.h"
#include "pieces/block.h"

namespace {

bool testsForGameOver(GameState state) {
    return state == STATE_NONE || state == STATE_PLAYING;
}

}  // namespace

GameOverCheck::Verdict GameOverCheck::run() {
    Verdict verdict;
    if (!testsForGameOver(round_.state())) {
        return verdict;
    }
    // The loop goes on after the first fit, because the call also greys stuck pieces. Three pieces
    // with one fitting give present 3 and fitting 1, so neither endsRound() nor oneStuck() holds.
    for (int slot = 0; slot < Tray::SLOTS; ++slot) {
        if (tray_.piece(slot)) {
            ++verdict.present;
            verdict.fitting += tray_.greyUnlessItFits(slot, board_, round_.state()) ? 1 : 0;
        }
    }
    return verdict;
}

int GameOverCheck::placementsOpenedByTurning() const {
    int opened = 0;
    for (Block* piece : tray_.pieces()) {
        // Relies on the grey left by an earlier run().
        if (!piece || !piece->getGray()) {
            continue;
        }
        // All four turns must run: the tray's own piece is turned, and stopping early would leave
        // it in another shape. A placement can count twice when a half turn gives the same shape.
        for (int turn = 0; turn < 4; ++turn) {
            piece->rotate();
            const PieceFit fit(board_, round_.state(), *piece);
            for (int r = 0; r < board_.size(); ++r) {
                for (int c = 0; c < board_.size(); ++c) {
                    opened += fit.fitsAt(board_.centre(r, c)) ? 1 : 0;
                }
            }
        }
    }
    return opened;
}
