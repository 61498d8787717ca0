// Rotate mode on the game screen: entering it with its panel and rings, a tap's quarter turn, and
// leaving it with the charge or, cancelled, with the tray rebuilt as it was on entering.
#include <string>

#include "board/game_scene.h"
#include "board/tray_companion.h"
#include "engine/layout/timeline.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"
#include "platform/sound_manager.h"

static_assert(RotateMode::SLOTS == GameScene::TRAY_SLOTS);

namespace {

void playPanel(eng::Timeline* timeline, const char* animation) {
    if (timeline) {
        timeline->play(animation, false);
    }
}

}  // namespace

void GameScene::enterRotateMode() {
    SoundManager::getInstance().playEffect("res/sound/rotate_in.mp3");
    playPanel(rotatePanelTimeline, "to_on");
    rotateMode_.enter(tray_.pieces());
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (eng::Node* marker = rotateLoopMarkers[slot]) {
            marker->setVisible(true);
        }
        if (eng::Timeline* timeline = rotateLoopTimelines[slot]) {
            timeline->playFrames(0, timeline->data().lastFrame(), true);
        }
    }
}

bool GameScene::isTrayTurned() const {
    return rotateMode_.isTrayTurned(tray_.pieces());
}

void GameScene::rotateBlock(int slot) {
    if (slot < 0 || slot >= TRAY_SLOTS || !tray_.piece(slot)) {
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
    const eng::Vec2 home = trayPositionFor(slot, piece);
    piece->setPosition(home);
    piece->trayPosition = home;
    // The test only regreys the tray here: rotate mode never lets it end the round.
    const GameState before = round_.state();
    checkGameOver();
    round_.setState(before);
}

void GameScene::exitRotateMode() {
    SoundManager::getInstance().playEffect("res/sound/rotate_in.mp3");
    if (rotateMode_.active()) {
        subCoin(RotateMode::PRICE);
        rotateMode_.leave();
        for (eng::Node* marker : rotateLoopMarkers) {
            if (marker) {
                marker->setVisible(false);
            }
        }
        playPanel(rotatePanelTimeline, "to_off");
    }
    checkGameOver();
}

namespace {

// A piece of the saved shape and cell colours in place of the slot's piece, resting at home.
Block* rebuildSavedPiece(GameScene& scene, int slot) {
    Block* old = scene.tray().piece(slot);
    Block* fresh = BlockFactory::getInstance().getNewBlock(scene.rotateMode().savedShape(slot),
                                                           old->getBlockColor());
    if (!fresh) {
        return nullptr;
    }
    scene.layout().gameRoot()->addChild(fresh);
    // Where the saved shape rests, which differs from the turned one's when their widths do.
    const eng::Vec2 home = scene.trayPositionFor(slot, fresh);
    fresh->setPosition(home);
    fresh->trayPosition = home;
    fresh->setScale(scene.tray().pieceScale());
    fresh->setName("preBlock" + std::to_string(slot));
    fresh->trayIndex = slot;
    fresh->setGlobalZOrder(old->globalZOrder());
    fresh->setUScale(scene.tray().pieceUnitScale());
    const auto& colors = scene.rotateMode().savedColors(slot);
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

}  // namespace

void GameScene::cancelRotateMode() {
    playPanel(rotatePanelTimeline, "to_off");
    SoundManager::getInstance().playEffect("res/sound/rotate_out.mp3");
    if (!rotateMode_.active()) {
        checkGameOver();
        return;
    }
    rotateMode_.leave();
    for (eng::Node* marker : rotateLoopMarkers) {
        if (marker) {
            marker->setVisible(false);
        }
    }
    bool heldPieceWaits = false;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        // A slot refilled since entering holds a new deal, which stays as dealt.
        if (!rotateMode_.isSaved(slot) || !tray_.piece(slot)) {
            continue;
        }
        Block* old = tray_.piece(slot);
        Block* fresh = rebuildSavedPiece(*this, slot);
        if (!fresh) {
            continue;
        }
        // The finger may hold the piece while a drop of another settles: it keeps holding the
        // rebuilt one where the old one was.
        if (old == heldPiece_.piece()) {
            heldPiece_.hold(fresh);
            keys_.pieceReplaced(old, fresh);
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
            Block* rebuilt = makeTrayCompanion(tray_, slot, rotateMode_.savedShape(slot),
                                               companion->getBlockColor(), state);
            if (rebuilt) {
                layout_.gameRoot()->addChild(rebuilt);
                tray_.replaceCompanion(slot, state, rebuilt);
            }
        }
    }
    // Outside rotate mode nothing would lift a held piece later: it lifts now, as a touch does.
    if (heldPieceWaits) {
        popUpPressingBlock();
    }
    checkGameOver();
}
