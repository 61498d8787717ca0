// The game screen's play entry points: the board's geometry, placing a piece, clearing lines,
// the line preview, the finger, the tray's deal, a gain's score and the saved round.
#include "shell/game_scene.h"

#include <utility>

#include "board/line_clear.h"
#include "board/line_preview.h"
#include "board/piece_fit.h"
#include "board/placement.h"
#include "board/timer_keys.h"
#include "engine/actions/action_factories.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"
#include "shell/key_touch.h"

// The board's geometry as the game screen asks it: where each cell lies on screen and which cell
// a screen point falls in.
void GameScene::computeBoardGeometry(eng::Vec2 center) {
    board_.computeGeometry(center);
}

MapPos GameScene::convertToMapPosition(eng::Vec2 position) const {
    return board_.cellAt(position);
}

eng::Rect GameScene::getBoardBounds() const {
    return board_.bounds();
}

// Whether a piece may go down with its anchor at a point, and putting it down: the piece's cells
// become board cells in the grid at once, and fall into place on screen afterwards.
bool GameScene::canDropBlock(Block* piece, const eng::Vec2& position) const {
    return piece && PieceFit::fitsOnce(board_, round_.state(), *piece, position);
}

void GameScene::dropBlock(Block* piece, const eng::Vec2& position) {
    if (!piece) {
        return;
    }
    removeRotateHand();
    placePiece(board_, tray_, *piece, position, *layout_.gameRoot());
}

// Line clearing: after a placement every full row and column is marked, scored and cleared
// together; the same full-line count on a scratch copy predicts what a placement would clear.
int GameScene::countFullLines() const {
    return board_.countFullLines();
}

void GameScene::check() {
    markFullLines(board_);
    checkAndAddCoin();
    if (clearMarkedLines(board_, scoring_.comboSoundIndex()) == 0) {
        checkPreBlock();
    }
}

void GameScene::eliminateBlock(UBlock* cell) {
    eliminateCell(board_, cell);
}

int GameScene::checkCanEliminateBlock(Block* piece, eng::Vec2 position) {
    return board_.countFullLinesWith(piece, convertToMapPosition(position));
}

// The line preview of the held piece.
void GameScene::tryChangeColor() {
    if (const Block* piece = heldPiece_.piece()) {
        showLinePreview(board_, *piece, convertToMapPosition(piece->worldPosition()));
    }
}

void GameScene::revertLinePreview() {
    clearLinePreview(board_);
}

// The finger: picking a tray piece up, carrying it over the board with its landing preview,
// dropping it or sending it home, and the line check and game-over test that follow a release.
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

// The screen's tray entry points, which the dealer serves, and the idle hint that outlines the
// placement completing the most lines.
int GameScene::drawPoolColor() const {
    return tray_.drawColor();
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    return tray_.homeOf(slot, piece, *layout_.gameRoot());
}

void GameScene::clearTraySlot(int slot) {
    dealer_.clearSlot(slot);
}

void GameScene::flushPreBlocks(bool, bool) {
    dealer_.dealAll(layout_.gameRoot());
}

void GameScene::flushPreblock(int slot, int shape, int colorNumber) {
    dealer_.deal(slot, shape, colorNumber, layout_.gameRoot());
}

void GameScene::checkPreBlock() {
    dealer_.greyTest();
}

TrayDealer::Hooks GameScene::dealerHooks() {
    return {
        .play = [](const char* sound) { playSoundEffect(sound); },
        .pieceTaken = [this] { keys_.pieceTaken(*this); },
        .scheduleOnce = scheduleOnceHook(),
    };
}

void GameScene::showBlocksTip() {
    idleHint_.show(board_, tray_, round_.state());
}

// What a gain shows and stores: the progress counter written, the running label started, the
// best label and the popup each outcome of a placement shows.
void GameScene::checkAndAddCoin() {
    scoreGain_.afterPlacement(countFullLines());
}

void GameScene::addScoreByCount(int lines) {
    scoreGain_.addLines(lines);
}

void GameScene::addScore(int points) {
    scoreGain_.add(points);
}

std::function<void(eng::SchedulerCallback, float, const char*)> GameScene::scheduleOnceHook() {
    return [this](eng::SchedulerCallback callback, float delay, const char* key) {
        scheduleOnce(std::move(callback), delay, key);
    };
}

ScoreGain::Hooks GameScene::scoreGainHooks() {
    return {
        .scheduleOnce = scheduleOnceHook(),
        .runScoreLabel = [this] { gunFen(); },
        .celebrateBest = [this] { reachHighScore(); },
    };
}

// The round that survives closing the app, written and put back by its snapshot.
bool GameScene::saveGameData() {
    return snapshot_.save();
}

bool GameScene::placeRestoredCell(int colorNumber, int row, int column) {
    return snapshot_.placeCell(colorNumber, row, column, layout_.gameRoot());
}

bool GameScene::readGameData(const std::string& path) {
    return snapshot_.restore(path, layout_.gameRoot());
}
