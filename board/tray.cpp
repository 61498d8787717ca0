// The tray's grey test: a piece is grey exactly when its anchor fits on no board cell centre.
// The tray issue adds dealing and the idle hint here.
#include "board/game_scene.h"
#include "pieces/block.h"

void GameScene::checkPreBlock() {
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        Block* piece = preBlocks[slot];
        if (!piece) {
            continue;
        }
        piece->setGray(true);
        if (landingPreviews[slot]) {
            landingPreviews[slot]->setVisible(false);
        }
        for (int r = 0; r < boardSize; ++r) {
            for (int c = 0; c < boardSize; ++c) {
                if (canDropBlock(piece, mapCenters[r][c])) {
                    piece->setGray(false);
                }
            }
        }
    }
}
