// Rotate mode on screen: its panel and rings, a tap's quarter turn, and the tray rebuilt on
// cancelling.
#include "assists/rotate_assist.h"

#include <string>

#include "assists/rotate_mode.h"
#include "assists/rotate_panel.h"
#include "board/game_state.h"
#include "board/held_piece.h"
#include "board/round.h"
#include "board/tray.h"
#include "board/tray_companion.h"
#include "engine/scene/node.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"

void RotateAssist::enter() {
    hooks_.play("res/sound/rotate_in.mp3");
    panel_.play("to_on");
    mode_.enter(tray_.pieces());
    panel_.showMarkers();
}

void RotateAssist::rotate(int slot) {
    if (slot < 0 || slot >= RotateMode::SLOTS || !tray_.piece(slot)) {
        return;
    }
    Block* piece = tray_.piece(slot);
    piece->rotate();
    for (Block* companion : {tray_.preview(slot), tray_.outline(slot)}) {
        if (companion) {
            companion->rotate();
        }
    }
    piece->setScale(tray_.pieceScale());
    // The turn may change the piece's width, and with it where it rests.
    const eng::Vec2 home = hooks_.homeOf(slot, piece);
    piece->setPosition(home);
    piece->trayPosition = home;
    // The test only regreys the tray here: rotate mode never lets it end the round.
    const GameState before = round_.state();
    hooks_.checkGameOver();
    round_.setState(before);
}

void RotateAssist::exit() {
    hooks_.play("res/sound/rotate_in.mp3");
    if (mode_.active()) {
        hooks_.charge(RotateMode::PRICE);
        mode_.leave();
        panel_.hideMarkers();
        panel_.play("to_off");
    }
    hooks_.checkGameOver();
}

Block* RotateAssist::rebuildSavedPiece(eng::Node* pieceLayer, int slot) {
    Block* old = tray_.piece(slot);
    Block* fresh =
        BlockFactory::getInstance().getNewBlock(mode_.savedShape(slot), old->getBlockColor());
    if (!fresh) {
        return nullptr;
    }
    pieceLayer->addChild(fresh);
    // Where the saved shape rests, which differs from the turned one's when their widths do.
    const eng::Vec2 home = hooks_.homeOf(slot, fresh);
    fresh->setPosition(home);
    fresh->trayPosition = home;
    fresh->setScale(tray_.pieceScale());
    fresh->setName("preBlock" + std::to_string(slot));
    fresh->trayIndex = slot;
    fresh->setGlobalZOrder(old->globalZOrder());
    fresh->setUScale(tray_.pieceUnitScale());
    const auto& colors = mode_.savedColors(slot);
    for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
        for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
            if (UBlock* cell = fresh->getCell(r, c)) {
                cell->initWithColor(colors[std::size_t(r * Block::MATRIX_SIZE + c)]);
                cell->setState(BLOCK_STATE_TRAY);
            }
        }
    }
    return fresh;
}

void RotateAssist::cancel(eng::Node* pieceLayer) {
    panel_.play("to_off");
    hooks_.play("res/sound/rotate_out.mp3");
    if (!mode_.active()) {
        hooks_.checkGameOver();
        return;
    }
    mode_.leave();
    panel_.hideMarkers();
    bool heldPieceWaits = false;
    for (int slot = 0; slot < RotateMode::SLOTS; ++slot) {
        // A slot refilled since entering holds a new deal, which stays as dealt.
        if (!mode_.isSaved(slot) || !tray_.piece(slot)) {
            continue;
        }
        Block* old = tray_.piece(slot);
        Block* fresh = rebuildSavedPiece(pieceLayer, slot);
        if (!fresh) {
            continue;
        }
        // The finger may hold the piece while a drop of another settles: it keeps holding the
        // rebuilt one where the old one was.
        if (old == held_.piece()) {
            held_.hold(fresh);
            hooks_.pieceReplaced(old, fresh);
            fresh->setPosition(old->position());
            if (old->isLifted) {
                fresh->setScale(old->scale());
                fresh->setLocalZOrder(old->localZOrder());
                fresh->setUScale(tray_.unitScale());
                fresh->setState(BLOCK_STATE_LIFTED);
                fresh->isLifted = true;
            } else {
                heldPieceWaits = true;
            }
        }
        tray_.replacePiece(slot, fresh);

        // The companions take the saved shape too: an outline left turned would hint at a
        // shape the tray no longer holds.
        for (BLOCK_STATE state : {BLOCK_STATE_TIP, BLOCK_STATE_FRAME}) {
            const Block* companion = tray_.companion(slot, state);
            if (!companion) {
                continue;
            }
            Block* rebuilt = makeTrayCompanion(tray_, slot, mode_.savedShape(slot),
                                               companion->getBlockColor(), state);
            if (rebuilt) {
                pieceLayer->addChild(rebuilt);
                tray_.replaceCompanion(slot, state, rebuilt);
            }
        }
    }
    // Outside rotate mode nothing would lift a held piece later: it lifts now, as a touch does.
    if (heldPieceWaits) {
        hooks_.liftHeldPiece();
    }
    hooks_.checkGameOver();
}
