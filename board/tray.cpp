#include "board/tray.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "pieces/block.h"

int Tray::drawColor() const {
    if (colorPool_.empty()) {
        eng::logLine("GameScene: the colour pool is empty; drawing colour 1");
        return 1;
    }
    return colorPool_[std::size_t(eng::randomInt(0, int(colorPool_.size()) - 1))];
}

void Tray::setScales(float pieceScale, float pieceUnitScale, float unitScale) {
    pieceScale_ = pieceScale;
    pieceUnitScale_ = pieceUnitScale;
    unitScale_ = unitScale;
}

void Tray::detach(Block*& piece) {
    if (!piece) {
        return;
    }
    piece->retain();
    piece->autorelease();
    piece->removeFromParent();
    piece = nullptr;
}
