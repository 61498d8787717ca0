// The tray's own rules: where its slot markers lie and a piece rests, how a piece is seated,
// which piece a finger takes, when a deal is dealt again, the colour a deal draws, the grey test
// of a piece that fits nowhere and taking a piece out of the tree safely.
#include "board/tray.h"

#include <string>

#include "board/board.h"
#include "board/piece_fit.h"
#include "board/tray_companion.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/find_node.h"
#include "engine/scene/node.h"
#include "pieces/block.h"

namespace {

// The 3 x 3 square: a deal holds at most one.
constexpr int SQUARE_SHAPE = 34;
constexpr float EVEN_WIDTH_SHIFT = 22;
// The pick-up square, centred this far above a piece per unit of its scale.
constexpr float HIT_SIDE = 300;
constexpr float HIT_RISE_PER_SCALE = 120;

}  // namespace

// Markers are kept in world space, so the slot's is converted into the layer's space before the
// shift is added. A null piece gives the bare marker position.
eng::Vec2 Tray::homeOf(int slot, const Block* piece, const eng::Node& layer) const {
    if (slot < 0 || slot >= SLOTS) {
        eng::logf("GameScene: tray slot %d does not exist; the piece stays where it is", slot);
        return piece ? piece->position() : eng::Vec2();
    }
    eng::Vec2 position = layer.convertToNodeSpace(markers_[slot]);
    const int columns = piece ? piece->getColumnCount() : 0;
    if (columns == 2 || columns == 4) {
        position.x += EVEN_WIDTH_SHIFT;
    }
    return position;
}

// Seated pieces take these same names in seat, so the markers have to be found before pieces hang
// below `root`.
void Tray::findMarkers(eng::Node* root) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        const std::string name = "preBlock" + std::to_string(slot);
        if (eng::Node* marker = eng::findNode(root, name)) {
            setMarkerPosition(slot, marker->worldPosition());
        } else {
            eng::logf("GameScene: the tray marker \"%s\" is missing", name.c_str());
        }
    }
}

// The slot has to be empty: setPiece and setCompanion overwrite the old pointers without taking
// those blocks out of the tree. trayPosition keeps the home, which the dealer's slide-in reads
// back.
void Tray::seat(int slot, Block* piece, eng::Node& layer) {
    const eng::Vec2 home = homeOf(slot, piece, layer);
    piece->setPosition(home);
    piece->trayPosition = home;
    piece->setName("preBlock" + std::to_string(slot));
    layer.addChild(piece);
    piece->trayIndex = slot;
    setPiece(slot, piece);
    piece->setState(BLOCK_STATE_TRAY);
    piece->setUScale(pieceUnitScale());
    piece->setScale(pieceScale());

    for (BLOCK_STATE state : {BLOCK_STATE_TIP, BLOCK_STATE_FRAME}) {
        Block* companion =
            makeTrayCompanion(*this, slot, piece->getShapeId(), piece->getBlockColor(), state);
        // A companion that could not be made is stored as null, so the slot keeps no pointer to an
        // earlier one.
        setCompanion(slot, state, companion);
        if (companion) {
            layer.addChild(companion);
        }
    }
}

// Shapes 34, 34 and 7 are dealt again for their two squares, and 12, 12 and 12 for being alike,
// while 12, 12 and 7 stand. An empty slot counts as no square and rules out the alike case.
bool Tray::needsRedeal() const {
    int squares = 0;
    for (const Block* piece : pieces_) {
        squares += piece && piece->getShapeId() == SQUARE_SHAPE ? 1 : 0;
    }
    const bool allAlike = pieces_[0] && pieces_[1] && pieces_[2] &&
                          pieces_[0]->getShapeId() == pieces_[1]->getShapeId() &&
                          pieces_[1]->getShapeId() == pieces_[2]->getShapeId();
    return squares > 1 || allAlike;
}

int Tray::drawColor() const {
    if (colorPool_.empty()) {
        eng::logLine("GameScene: the colour pool is empty; drawing colour 1");
        return 1;
    }
    // Repeated entries act as weights: in the pool of a new round, colour 2 fills one of seven
    // places and colours 4, 5 and 6 fill two each, so each of those is twice as likely.
    return colorPool_[std::size_t(eng::randomInt(0, int(colorPool_.size()) - 1))];
}

Block* Tray::previewOf(const Block& piece) const {
    const int slot = piece.trayIndex;
    return slot >= 0 && slot < SLOTS ? previews_[slot] : nullptr;
}

Block* Tray::pieceAt(eng::Vec2 point) const {
    for (Block* piece : pieces_) {
        if (!piece) {
            continue;
        }
        // With a piece scale of 0.5 the centre lies 60 above the piece, so the square reaches from
        // 90 below the piece to 210 above it, and 150 to either side. Where two squares overlap,
        // the lower slot wins.
        const eng::Vec2 centre =
            piece->worldPosition() + eng::Vec2(0, HIT_RISE_PER_SCALE * pieceScale_);
        const eng::Rect area(centre.x - HIT_SIDE / 2, centre.y - HIT_SIDE / 2, HIT_SIDE, HIT_SIDE);
        if (area.containsPoint(point)) {
            return piece;
        }
    }
    return nullptr;
}

void Tray::hideOutlines() {
    for (Block* outline : outlines_) {
        if (outline) {
            outline->stopAllBlockActions();
            outline->setVisible(false);
        }
    }
}

void Tray::setScales(float pieceScale, float pieceUnitScale, float unitScale) {
    pieceScale_ = pieceScale;
    pieceUnitScale_ = pieceUnitScale;
    unitScale_ = unitScale;
}

// States other than BLOCK_STATE_TIP give the outline. The slot is not range-checked.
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
    // This is a reference to the slot's own pointer, so detach clears the slot before the fresh
    // block goes in.
    Block*& kept = companionSlot(slot, state);
    detach(kept);
    kept = fresh;
}

void Tray::detach(Block*& piece) {
    if (!piece) {
        return;
    }
    // Removal can drop the last reference. The extra retain keeps the block alive through it, and
    // autorelease gives that reference back later, so the count stays balanced.
    piece->retain();
    piece->autorelease();
    piece->removeFromParent();
    piece = nullptr;
}

bool Tray::greyUnlessItFits(int slot, const Board& board, GameState state) {
    Block* piece = pieces_[slot];
    // Grey is the starting assumption and one fitting centre lifts it, so the result is true for a
    // piece that fits. The preview is hidden in either case.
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
