#include "board/hint_search.h"

#include "board/game_scene.h"
#include "board/piece_fit.h"

std::optional<HintSpot> findHintSpot(GameScene& scene, int firstSlot, int lastSlot) {
    std::optional<HintSpot> best;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        if (slot < 0 || slot >= GameScene::TRAY_SLOTS) {
            continue;
        }
        Block* piece = scene.tray().piece(slot);
        if (!piece) {
            continue;
        }
        const PieceFit fit(scene.board(), scene.round().state(), *piece);
        for (int r = 0; r < scene.board().size(); ++r) {
            for (int c = 0; c < scene.board().size(); ++c) {
                const eng::Vec2 centre = scene.board().centre(r, c);
                if (!fit.fitsAt(centre)) {
                    continue;
                }
                const int lines = scene.checkCanEliminateBlock(piece, centre);
                // Strictly more: ties keep the lower slot, row and column.
                if (lines > (best ? best->lines : 0)) {
                    best = HintSpot{slot, scene.convertToMapPosition(centre), lines};
                }
            }
        }
    }
    return best;
}
