// The tray's own rules: the colour a deal draws, the grey test of a piece that fits nowhere
// and taking a piece out of the tree safely.
#include "board/tray.h"

#include "board/board.h"
#include "board/piece_fit.h"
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

Block* Tray::companion(int slot, BLOCK_STATE state) const {
    return state == BLOCK_STATE_TIP ? previews_[slot] : outlines_[slot];
}

void Tray::setCompanion(int slot, BLOCK_STATE state, Block* companion) {
    companionSlot(slot, state) = companion;
}

void Tray::detachSlot(int slot) {
    detach(pieces_[slot]);
    detach(previews_[slot]);
    detach(outlines_[slot]);
}

void Tray::replacePiece(int slot, Block* fresh) {
    detach(pieces_[slot]);
    pieces_[slot] = fresh;
}

void Tray::replaceCompanion(int slot, BLOCK_STATE state, Block* fresh) {
    Block*& kept = companionSlot(slot, state);
    detach(kept);
    kept = fresh;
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

bool Tray::greyUnlessItFits(int slot, const Board& board, GameState state) {
    Block* piece = pieces_[slot];
    piece->setGray(true);
    if (previews_[slot]) {
        previews_[slot]->setVisible(false);
    }
    // Every cell centre is tried, without an early exit, as the grey state is defined.
    const PieceFit fit(board, state, *piece);
    for (int r = 0; r < board.size(); ++r) {
        for (int c = 0; c < board.size(); ++c) {
            if (fit.fitsAt(board.centre(r, c))) {
                piece->setGray(false);
            }
        }
    }
    return !piece->getGray();
}
