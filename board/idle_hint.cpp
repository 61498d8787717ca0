// The idle hint's outline, laid over the best placement that the hint search finds.
#include "board/idle_hint.h"

#include <optional>

#include "board/board.h"
#include "board/hint_search.h"
#include "board/tray.h"
#include "pieces/block.h"

void IdleHint::show(const Board& board, const Tray& tray, GameState state) {
    if (state != STATE_PLAYING) {
        return;
    }
    const std::optional<HintSpot> spot = findHintSpot(board, tray, state, 0, Tray::SLOTS - 1);
    if (!spot || !tray.outline(spot->slot)) {
        return;
    }
    Block* outline = tray.outline(spot->slot);
    outline->setPosition(board.centre(spot->cell.row, spot->cell.column));
    outline->setVisible(true);
    outline->setShowBlockShadow(false);
    outline->playBlinkBlockActions();
    markShown();
}
