/*
 * Builds a hidden, translucent block of a given shape for one tray slot, leaving it to the caller
 * to add it to the tree and show it; the result is null when the factory gives no block.
 */
#include "board/tray_companion.h"

#include "board/tray.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"

namespace {

constexpr unsigned char COMPANION_OPACITY = 120;
constexpr float COMPANION_SCALE = 0.95f;
constexpr eng::Vec2 COMPANION_OFFSET{0, 100};

}  // namespace

Block* makeTrayCompanion(const Tray& tray, int slot, int shapeId, int colorNumber,
                         BLOCK_STATE state) {
    Block* companion = BlockFactory::getInstance().getNewBlock(shapeId, colorNumber);
    if (!companion) {
        return nullptr;
    }
    companion->setState(state);
    companion->setVisible(false);
    companion->setOpacity(COMPANION_OPACITY);
    // Cells take the scale of a lifted piece, not of one resting in the tray.
    companion->setUScale(tray.unitScale());
    companion->setScale(COMPANION_SCALE);
    companion->setPosition(tray.markerPosition(slot) + COMPANION_OFFSET);
    companion->setShowBlockShadow(false);
    return companion;
}
