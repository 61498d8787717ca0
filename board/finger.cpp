// The finger: picking a tray piece up, carrying it over the board with its landing preview,
// dropping it or sending it home, and the line check and game-over test that follow a release.
#include "board/game_scene.h"
#include "board/timer_keys.h"
#include "engine/actions/action_factories.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "platform/feedback.h"
#include "shell/key_touch.h"

namespace {

// The square around a tray piece that picks it up, whatever the piece's size.
constexpr float HIT_SIDE = 300;
constexpr float HIT_RISE_PER_SCALE = 120;
constexpr float LIFTED_SCALE = 0.95f;
constexpr float LIFT_SCALE_TIME = 0.1f;
constexpr int LIFTED_DRAWING_ORDER = 100;
constexpr unsigned char PREVIEW_OPACITY = 120;
constexpr float HOME_TIME = 0.02f;
constexpr float CHECK_DELAY = 0.4f;
constexpr float GAME_OVER_TEST_DELAY = 0.56f;
constexpr float DROP_EXTRA_DELAY = 0.1f;

}  // namespace

void GameScene::installTouchHandlers() {
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch& touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](eng::Touch& touch) { onTouchMoved(touch); };
    listener->onEnded = [this](eng::Touch& touch) { onTouchEnded(touch); };
    listener->onCancelled = [this](eng::Touch& touch) { onTouchCancelled(touch); };
    addListener(listener);
}

bool GameScene::onTouchBegan(eng::Touch& touch) {
    // One touch holds a piece at a time: a finger cannot take the piece the keys carry, nor the
    // keys the finger's, and a touch refused for it leaves the holding touch's distance and time
    // alone, which decide whether a release in rotate mode turns the piece.
    if (heldPiece_.piece()) {
        return false;
    }
    heldPiece_.touchBegins();
    if (round_.state() == STATE_OVER || round_.inputLocked()) {
        return false;
    }
    const eng::Vec2 finger = touch.location();
    Block* touched = nullptr;
    for (Block* piece : tray_.pieces()) {
        if (!piece) {
            continue;
        }
        const eng::Vec2 centre =
            piece->worldPosition() + eng::Vec2(0, HIT_RISE_PER_SCALE * tray_.pieceScale());
        const eng::Rect area(centre.x - HIT_SIDE / 2, centre.y - HIT_SIDE / 2, HIT_SIDE, HIT_SIDE);
        if (area.containsPoint(finger)) {
            touched = piece;
            break;
        }
    }
    if (!touched) {
        return false;
    }
    for (Block* outline : tray_.outlines()) {
        if (outline) {
            outline->stopAllBlockActions();
            outline->setVisible(false);
        }
    }
    idleHint_.markShown();
    heldPiece_.hold(touched);
    if (!rotateMode_.active()) {
        popUpPressingBlock();
    }
    return true;
}

void GameScene::popUpPressingBlock() {
    Block* piece = heldPiece_.piece();
    if (!piece) {
        return;
    }
    piece->stopAllActions();
    piece->setUScale(tray_.unitScale());
    if (!piece->getGray()) {
        piece->setState(BLOCK_STATE_LIFTED);
    }
    piece->setLocalZOrder(LIFTED_DRAWING_ORDER);
    piece->runAction(eng::scaleTo(LIFT_SCALE_TIME, LIFTED_SCALE));
    piece->isLifted = true;
    piece->setShowBlockShadow(true);
    // Above the finger, so that the finger does not hide it.
    piece->setPosition(piece->position() + eng::Vec2(0, LIFT_HEIGHT));
    playSoundEffect("res/sound/block_pickup.mp3");
}

void GameScene::onTouchMoved(eng::Touch& touch) {
    const eng::Vec2 delta = touch.delta();
    heldPiece_.moved(delta.length());
    Block* piece = heldPiece_.piece();
    if (!piece) {
        return;
    }
    if (heldPiece_.travelledToLift() && rotateMode_.active() && !piece->isLifted) {
        popUpPressingBlock();
    }
    piece->setPosition(piece->position() + delta);
    if (round_.state() == STATE_OVER || round_.inputLocked()) {
        return;
    }
    const int slot = piece->trayIndex;
    Block* preview = slot >= 0 && slot < TRAY_SLOTS ? tray_.preview(slot) : nullptr;
    const MapPos cell = convertToMapPosition(piece->worldPosition());
    if (board_.contains(cell) && canDropBlock(piece, piece->worldPosition())) {
        if (preview) {
            preview->setPosition(board_.centre(cell.row, cell.column));
            preview->setOpacity(PREVIEW_OPACITY);
            preview->setVisible(true);
        }
        tryChangeColor();
        return;
    }
    if (preview) {
        preview->stopAllActions();
        preview->setOpacity(PREVIEW_OPACITY);
        preview->setVisible(false);
    }
    revertLinePreview();
}

void GameScene::sendHome(Block* piece, std::function<void()> whenHome) {
    // A release within 0.1 s of the lift would otherwise let the lift's growth run on in the
    // tray.
    piece->stopAllActions();
    piece->setScale(tray_.pieceScale());
    const eng::Vec2 home = trayPositionFor(piece->trayIndex, piece);
    piece->runAction(eng::sequence({eng::moveTo(HOME_TIME, home), eng::callFunc(whenHome)}));
}

void GameScene::onTouchEnded(eng::Touch& touch) {
    float extraDelay = 0;
    // A drop within 0.4 s of the previous one first settles that one, which would otherwise be
    // cancelled with its points when the key is scheduled again. Ending rotate mode there may
    // put the held piece back unturned, so the drop is tested again afterwards.
    if (heldPiece_.piece() && isScheduled(timer_keys::LINE_CHECK) &&
        canDropBlock(heldPiece_.piece(), heldPiece_.piece()->worldPosition())) {
        unschedule(timer_keys::LINE_CHECK);
        afterDrop();
    }
    if (Block* piece = heldPiece_.piece()) {
        idleHint_.release();
        if (canDropBlock(piece, piece->worldPosition())) {
            // Taken while the dropped piece still holds its slot: dropping a turned piece counts.
            if (rotateMode_.active()) {
                rotateMode_.noteDrop(tray_.pieces(), piece->trayIndex);
            }
            scoring_.setDropScore(piece->getBlockCount());
            dropBlock(piece, piece->worldPosition());
            playSoundEffect("res/sound/blockchoose.mp3");
            scheduleOnce([this](float) { afterDrop(); }, CHECK_DELAY, timer_keys::LINE_CHECK);
            extraDelay = DROP_EXTRA_DELAY;
        } else {
            // In rotate mode a short tap turns the piece on its way home. The keys' carrying touch
            // is never a tap: a number key taps with a touch of its own.
            if (rotateMode_.active() && touch.id() != KEY_TOUCH_ID && heldPiece_.isTap()) {
                rotateBlock(piece->trayIndex);
            }
            piece->setLocalZOrder(0);
            sendHome(piece, [this, piece] {
                piece->setUScale(tray_.pieceUnitScale());
                if (!piece->getGray()) {
                    piece->setState(BLOCK_STATE_TRAY);
                }
                piece->setShowBlockShadow(true);
            });
            playSoundEffect("res/sound/Block_Misplacing_Sound.mp3");
        }
        piece->isLifted = false;
        heldPiece_.letGo();
    }
    if (round_.isTutorialFinished() && !tray_.piece(0) && !tray_.piece(1) && !tray_.piece(2)) {
        flushPreBlocks(false, false);
    }
    scheduleOnce(
        [this](float) {
            if (round_.state() != STATE_OVER) {
                checkGameOver();
            }
        },
        GAME_OVER_TEST_DELAY + extraDelay, timer_keys::GAME_OVER_TEST);
}

void GameScene::onTouchCancelled(eng::Touch&) {
    idleHint_.release();
    Block* piece = heldPiece_.piece();
    if (!piece) {
        return;
    }
    // What the drag showed on the board goes with it.
    const int slot = piece->trayIndex;
    if (slot >= 0 && slot < TRAY_SLOTS && tray_.preview(slot)) {
        tray_.preview(slot)->setVisible(false);
    }
    revertLinePreview();

    piece->setLocalZOrder(0);
    const int colorNumber = drawPoolColor();
    sendHome(piece, [this, piece, colorNumber] {
        piece->setUScale(tray_.pieceUnitScale());
        if (!piece->getGray()) {
            piece->setBlockColor(colorNumber);
            piece->setState(BLOCK_STATE_TRAY);
        }
        piece->setDistance(float(board_.cellSize()));
        piece->setShowBlockShadow(true);
    });
    playSoundEffect("res/sound/Block_Misplacing_Sound.mp3");
    piece->isLifted = false;
    heldPiece_.letGo();
}

void GameScene::afterDrop() {
    // The points, the counters and the saved score of one drop go to the store in one write.
    eng::KeyValueStore::Batch batch;
    check();
    switch (round_.state()) {
        case STATE_TUTORIAL_1:
            changeState(STATE_TUTORIAL_2);
            break;
        case STATE_TUTORIAL_2:
            changeState(STATE_TUTORIAL_3);
            break;
        case STATE_TUTORIAL_3:
            changeState(STATE_PLAYING);
            break;
        default:
            break;
    }
    if (rotateMode_.active()) {
        if (rotateMode_.dropTurned()) {
            exitRotateMode();
        } else {
            cancelRotateMode();
        }
    }
    saveGameData();
}
