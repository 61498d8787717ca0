// The finger: picking a tray piece up, carrying it over the board with its landing preview,
// dropping it or sending it home, and the line check and game-over test that follow a release.
#include "board/finger.h"

#include "board/board.h"
#include "board/held_piece.h"
#include "board/idle_hint.h"
#include "board/piece_fit.h"
#include "board/round.h"
#include "board/scoring.h"
#include "board/timer_keys.h"
#include "board/tray.h"
#include "engine/actions/action_factories.h"
#include "pieces/block.h"
#include "platform/feedback.h"

namespace {

constexpr float LIFTED_SCALE = 0.95f;
constexpr float LIFT_SCALE_TIME = 0.1f;
constexpr int LIFTED_DRAWING_ORDER = 100;
constexpr unsigned char PREVIEW_OPACITY = 120;
constexpr float HOME_TIME = 0.02f;
constexpr float CHECK_DELAY = 0.4f;
constexpr float GAME_OVER_TEST_DELAY = 0.56f;
// A drop's game-over test waits a little longer, after its line check.
constexpr float DROP_EXTRA_DELAY = 0.1f;

void showLandingPreview(Block* preview, eng::Vec2 at) {
    preview->setPosition(at);
    preview->setOpacity(PREVIEW_OPACITY);
    preview->setVisible(true);
}

void hideLandingPreview(Block* preview) {
    preview->stopAllActions();
    preview->setOpacity(PREVIEW_OPACITY);
    preview->setVisible(false);
}

}  // namespace

bool Finger::boardClosed() const {
    return round_.state() == STATE_OVER || round_.inputLocked();
}

bool Finger::fits(const Block& piece) const {
    return PieceFit::fitsOnce(board_, round_.state(), piece, piece.worldPosition());
}

bool Finger::press(eng::Vec2 point) {
    // One touch holds a piece at a time: a finger cannot take the piece the keys carry, nor the
    // keys the finger's, and a touch refused for it leaves the holding touch's distance and time
    // alone, which decide whether a release in rotate mode turns the piece.
    if (held_.piece()) {
        return false;
    }
    held_.touchBegins();
    if (boardClosed()) {
        return false;
    }
    Block* touched = tray_.pieceAt(point);
    if (!touched) {
        return false;
    }
    tray_.hideOutlines();
    idleHint_.markShown();
    held_.hold(touched);
    if (!hooks_.rotateMode()) {
        lift();
    }
    return true;
}

void Finger::lift() {
    Block* piece = held_.piece();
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

void Finger::tick(float dt) {
    held_.tick(dt);
    // In rotate mode a held piece lifts only after a while, so that a tap can turn it instead.
    Block* piece = held_.piece();
    if (hooks_.rotateMode() && piece && !piece->isLifted && held_.heldToLift(dt)) {
        lift();
    }
}

void Finger::move(eng::Vec2 delta) {
    held_.moved(delta.length());
    Block* piece = held_.piece();
    if (!piece) {
        return;
    }
    if (held_.travelledToLift() && hooks_.rotateMode() && !piece->isLifted) {
        lift();
    }
    piece->setPosition(piece->position() + delta);
    if (boardClosed()) {
        return;
    }
    Block* preview = tray_.previewOf(*piece);
    const MapPos cell = board_.cellAt(piece->worldPosition());
    if (board_.contains(cell) && fits(*piece)) {
        if (preview) {
            showLandingPreview(preview, board_.centre(cell.row, cell.column));
        }
        hooks_.showLinePreview();
        return;
    }
    if (preview) {
        hideLandingPreview(preview);
    }
    hooks_.hideLinePreview();
}

void Finger::sendHome(Block* piece, std::function<void()> whenHome) {
    piece->setLocalZOrder(0);
    // A release within 0.1 s of the lift would otherwise let the lift's growth run on in the
    // tray.
    piece->stopAllActions();
    piece->setScale(tray_.pieceScale());
    const eng::Vec2 home = hooks_.homeOf(piece->trayIndex, piece);
    piece->runAction(
        eng::sequence({eng::moveTo(HOME_TIME, home), eng::callFunc(std::move(whenHome))}));
    playSoundEffect("res/sound/Block_Misplacing_Sound.mp3");
}

void Finger::dropHeld(Block* piece) {
    // Taken while the dropped piece still holds its slot: dropping a turned piece counts.
    if (hooks_.rotateMode()) {
        hooks_.noteRotateDrop(piece->trayIndex);
    }
    scoring_.setDropScore(piece->getBlockCount());
    hooks_.drop(piece, piece->worldPosition());
    playSoundEffect("res/sound/blockchoose.mp3");
    hooks_.scheduleOnce([this](float) { hooks_.afterDrop(); }, CHECK_DELAY, timer_keys::LINE_CHECK);
}

void Finger::release(bool carriedByKeys) {
    float extraDelay = 0;
    // A drop within 0.4 s of the previous one first settles that one, which would otherwise be
    // cancelled with its points when the key is scheduled again. Ending rotate mode there may
    // put the held piece back unturned, so the drop is tested again afterwards.
    if (held_.piece() && hooks_.isScheduled(timer_keys::LINE_CHECK) && fits(*held_.piece())) {
        hooks_.unschedule(timer_keys::LINE_CHECK);
        hooks_.afterDrop();
    }
    if (Block* piece = held_.piece()) {
        idleHint_.release();
        if (fits(*piece)) {
            dropHeld(piece);
            extraDelay = DROP_EXTRA_DELAY;
        } else {
            // The keys' carrying touch is never a tap: a number key taps with a touch of its own.
            if (hooks_.rotateMode() && !carriedByKeys && held_.isTap()) {
                hooks_.rotate(piece->trayIndex);
            }
            sendHome(piece, [this, piece] {
                piece->setUScale(tray_.pieceUnitScale());
                if (!piece->getGray()) {
                    piece->setState(BLOCK_STATE_TRAY);
                }
                piece->setShowBlockShadow(true);
            });
        }
        piece->isLifted = false;
        held_.letGo();
    }
    if (round_.isTutorialFinished() && tray_.isEmpty()) {
        hooks_.dealTray();
    }
    hooks_.scheduleOnce(
        [this](float) {
            if (round_.state() != STATE_OVER) {
                hooks_.checkGameOver();
            }
        },
        GAME_OVER_TEST_DELAY + extraDelay, timer_keys::GAME_OVER_TEST);
}

void Finger::cancel() {
    idleHint_.release();
    Block* piece = held_.piece();
    if (!piece) {
        return;
    }
    // What the drag showed on the board goes with it.
    if (Block* preview = tray_.previewOf(*piece)) {
        preview->setVisible(false);
    }
    hooks_.hideLinePreview();

    const int colorNumber = tray_.drawColor();
    sendHome(piece, [this, piece, colorNumber] {
        piece->setUScale(tray_.pieceUnitScale());
        if (!piece->getGray()) {
            piece->setBlockColor(colorNumber);
            piece->setState(BLOCK_STATE_TRAY);
        }
        piece->setDistance(float(board_.cellSize()));
        piece->setShowBlockShadow(true);
    });
    piece->isLifted = false;
    held_.letGo();
}
