/*
 * Tries each tray piece at every cell centre, filters by fit, then counts the lines the board
 * would have full with the piece laid over it, carrying the best spot so far through all the
 * slots.
 */
#include "board/hint_search.h"

#include "board/board.h"
#include "board/piece_fit.h"
#include "board/tray.h"

std::optional<HintSpot> findHintSpot(const Board& board, const Tray& tray, GameState state,
                                     int firstSlot, int lastSlot) {
    std::optional<HintSpot> best;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        // Slots outside the tray are skipped, so a wider range is harmless.
        if (slot < 0 || slot >= Tray::SLOTS) {
            continue;
        }
        Block* piece = tray.piece(slot);
        if (!piece) {
            continue;
        }
        const PieceFit fit(board, state, *piece);
        for (int r = 0; r < board.size(); ++r) {
            for (int c = 0; c < board.size(); ++c) {
                const eng::Vec2 centre = board.centre(r, c);
                if (!fit.fitsAt(centre)) {
                    continue;
                }
                const int lines = board.countFullLinesWith(piece, board.cellAt(centre));
                // Strictly more: ties keep the lower slot, row and column.
                if (lines > (best ? best->lines : 0)) {
                    // With no best yet the bar is 0: counts of 0, 1, 1, 2 store the first 1, then
                    // the 2.
                    best = HintSpot{slot, board.cellAt(centre), lines};
                }
            }
        }
    }
    return best;
}
