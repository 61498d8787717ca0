// The game screen's play entry points: the board's geometry, placing a piece, clearing lines,
// the line preview, the finger, the tray's deal, a gain's score and the saved round.
#include "shell/game_scene.h"

#include <utility>

#include "board/line_clear.h"
#include "board/line_preview.h"
#include "board/piece_fit.h"
#include "board/placement.h"
#include "board/timer_keys.h"
#include "board/tutorial_steps.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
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

// The finger's entry points: the engine's touch listener hands each touch to the finger, which
// asks the screen for the drop, the line check, rotate mode and the scheduler through its hooks.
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
    return finger_.press(touch.location());
}

void GameScene::popUpPressingBlock() {
    finger_.lift();
}

void GameScene::onTouchMoved(eng::Touch& touch) {
    finger_.move(touch.delta());
}

void GameScene::onTouchEnded(eng::Touch& touch) {
    finger_.release(touch.id() == KEY_TOUCH_ID);
}

void GameScene::onTouchCancelled(eng::Touch&) {
    finger_.cancel();
}

void GameScene::afterDrop() {
    // The points, the counters and the saved score of one drop go to the store in one write.
    eng::KeyValueStore::Batch batch;
    check();
    if (const GameState next = tutorialStateAfterDrop(round_.state()); next != round_.state()) {
        changeState(next);
    }
    // A drop ends rotate mode, charging its price only when the tray stood turned.
    if (rotateMode_.active()) {
        rotateMode_.dropTurned() ? exitRotateMode() : cancelRotateMode();
    }
    saveGameData();
}

Finger::Hooks GameScene::fingerHooks() {
    return {
        .rotateMode = [this] { return rotateMode_.active(); },
        .noteRotateDrop = [this](int slot) { rotateMode_.noteDrop(tray_.pieces(), slot); },
        .rotate = [this](int slot) { rotateBlock(slot); },
        .drop = [this](Block* piece, eng::Vec2 position) { dropBlock(piece, position); },
        .afterDrop = [this] { afterDrop(); },
        .showLinePreview = [this] { tryChangeColor(); },
        .hideLinePreview = [this] { revertLinePreview(); },
        .dealTray = [this] { flushPreBlocks(false, false); },
        .checkGameOver = [this] { checkGameOver(); },
        .homeOf = [this](int slot, const Block* piece) { return trayPositionFor(slot, piece); },
        .scheduleOnce = scheduleOnceHook(),
        .isScheduled = [this](const char* key) { return isScheduled(key); },
        .unschedule = [this](const char* key) { unschedule(key); },
    };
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
