// Rotate mode, the paid assist: while it is on a tap turns a tray piece a quarter turn, and the
// next drop ends it, charging one coin only when a piece stands turned; cancelling puts the tray
// back as it was on entering.
#include <string>
#include <utility>

#include "board/game_scene.h"
#include "board/tray_companion.h"
#include "engine/layout/timeline.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"
#include "platform/sound_manager.h"

static_assert(GameScene::PIECE_SLOTS == Block::SLOT_COUNT);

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
    isRotateMode = true;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (eng::Node* marker = rotateLoopMarkers[slot]) {
            marker->setVisible(true);
        }
        if (eng::Timeline* timeline = rotateLoopTimelines[slot]) {
            timeline->playFrames(0, timeline->data().lastFrame(), true);
        }
    }
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        const Block* piece = preBlocks[slot];
        rotateSavedSlots[slot] = piece != nullptr;
        if (piece) {
            rotateSavedColors[std::size_t(slot)] = piece->getColorData();
            rotateSavedShapeIds[slot] = piece->getShapeId();
        }
    }
}

bool GameScene::isTrayTurned() const {
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (rotateSavedSlots[slot] && preBlocks[slot] &&
            preBlocks[slot]->getShapeId() != rotateSavedShapeIds[slot]) {
            return true;
        }
    }
    return false;
}

void GameScene::rotateBlock(int slot) {
    if (slot < 0 || slot >= TRAY_SLOTS || !preBlocks[slot]) {
        return;
    }
    Block* piece = preBlocks[slot];
    piece->rotate();
    for (Block* companion : {landingPreviews[slot], tipBlocks[slot]}) {
        if (companion) {
            companion->rotate();
        }
    }
    piece->setScale(preBlockScale);
    // The turn may change the piece's width, and with it where it rests.
    const eng::Vec2 home = trayPositionFor(slot, piece);
    piece->setPosition(home);
    piece->trayPosition = home;
    // The test only regreys the tray here: rotate mode never lets it end the round.
    const GameState before = gameState;
    checkGameOver();
    gameState = before;
}

void GameScene::exitRotateMode() {
    SoundManager::getInstance().playEffect("res/sound/rotate_in.mp3");
    if (isRotateMode) {
        subCoin(1);
        isRotateMode = false;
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
    Block* old = scene.preBlocks[slot];
    Block* fresh = BlockFactory::getInstance().getNewBlock(scene.rotateSavedShapeIds[slot],
                                                           old->getBlockColor());
    if (!fresh) {
        return nullptr;
    }
    scene.layout.gameRoot()->addChild(fresh);
    // Where the saved shape rests, which differs from the turned one's when their widths do.
    const eng::Vec2 home = scene.trayPositionFor(slot, fresh);
    fresh->setPosition(home);
    fresh->trayPosition = home;
    fresh->setScale(scene.preBlockScale);
    fresh->setName("preBlock" + std::to_string(slot));
    fresh->trayIndex = slot;
    fresh->setGlobalZOrder(old->globalZOrder());
    fresh->setUScale(scene.preBlockUnitScale);
    const auto& colors = scene.rotateSavedColors[std::size_t(slot)];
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
    if (!isRotateMode) {
        checkGameOver();
        return;
    }
    isRotateMode = false;
    for (eng::Node* marker : rotateLoopMarkers) {
        if (marker) {
            marker->setVisible(false);
        }
    }
    bool heldPieceWaits = false;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        // A slot refilled since entering holds a new deal, which stays as dealt.
        if (!rotateSavedSlots[slot] || !preBlocks[slot]) {
            continue;
        }
        Block* old = preBlocks[slot];
        Block* fresh = rebuildSavedPiece(*this, slot);
        if (!fresh) {
            continue;
        }
        // The finger may hold the piece while a drop of another settles: it keeps holding the
        // rebuilt one where the old one was.
        if (old == pressingBlock) {
            pressingBlock = fresh;
            keys.pieceReplaced(old, fresh);
            fresh->setPosition(old->position());
            if (old->isLifted) {
                fresh->setScale(old->scale());
                fresh->setLocalZOrder(old->localZOrder());
                fresh->setUScale(unitScale);
                fresh->setState(BLOCK_STATE_LIFTED);
                fresh->isLifted = true;
            } else {
                heldPieceWaits = true;
            }
        }
        detachPiece(preBlocks[slot]);
        preBlocks[slot] = fresh;

        // The companions take the saved shape too: an outline left turned would hint at a
        // shape the tray no longer holds.
        for (auto [companion, state] : {std::pair{&landingPreviews[slot], BLOCK_STATE_TIP},
                                        std::pair{&tipBlocks[slot], BLOCK_STATE_FRAME}}) {
            if (!*companion) {
                continue;
            }
            Block* rebuilt = makeTrayCompanion(*this, slot, rotateSavedShapeIds[slot],
                                               (*companion)->getBlockColor(), state);
            if (rebuilt) {
                layout.gameRoot()->addChild(rebuilt);
                detachPiece(*companion);
                *companion = rebuilt;
            }
        }
    }
    // Outside rotate mode nothing would lift a held piece later: it lifts now, as a touch does.
    if (heldPieceWaits) {
        popUpPressingBlock();
    }
    checkGameOver();
}
