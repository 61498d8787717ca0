// The round: its start (the tutorial, the saved round or a new deal), its state changes through
// the tutorial's steps, the per-frame timers, and what entering and leaving the screen do to it.
#include <string>

#include "board/game_scene.h"
#include "board/timer_keys.h"
#include "board/tutorial.h"
#include "board/tutorial_steps.h"
#include "engine/scene/sprite.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/host_bridge.h"

namespace {

constexpr float RESTORED_GAME_OVER_DELAY = 0.26f;

void removeTagged(eng::Node* parent, int tag) {
    while (parent) {
        eng::Node* child = parent->getChildByTag(tag);
        if (!child) {
            return;
        }
        child->removeFromParent();
    }
}

}  // namespace

void GameScene::clearBoard() {
    board_.removeAllCells();
}

void GameScene::restart() {
    idleHint_.restart();
    for (const char* key : timer_keys::ROUND) {
        unschedule(key);
    }
    clearBoard();
    for (eng::Node* parent : {layout_.gameRoot(), layout_.root()}) {
        removeTagged(parent, Tutorial::HAND_TAG);
        removeTagged(parent, Tutorial::TARGET_TAG);
    }
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        clearTraySlot(slot);
    }
    // Left with the tray already gone, so that the cancel neither rebuilds the old pieces nor
    // lets the old board's game-over test end the old round.
    if (rotateMode_.active()) {
        cancelRotateMode();
    }
    removeRotateHand();

    heldPiece_.hold(nullptr);
    round_.setState(STATE_PLAYING);
    round_.setInputLocked(false);
    scoring_.startRound(settings::read(settings::KEY_HIGH_SCORE));
    heldPiece_.resetHold();
    loadCoins();
    scoring_.setTotalScore(settings::read(settings::KEY_TOTAL_SCORE));
    updateCoinText();
    tray_.resetColorPool();
    round_.setTutorialFinished(settings::read(settings::KEY_IS_TUTORIAL_FINISHED));

    if (!round_.isTutorialFinished()) {
        changeState(STATE_TUTORIAL_1);
    } else {
        // The restore reports a missing file by its result, having changed nothing then.
        if (round_.loadSavedGame() && readGameData(savedRoundPath())) {
            round_.setLoadSavedGame(false);
            scheduleOnce([this](float) { checkGameOver(); }, RESTORED_GAME_OVER_DELAY,
                         timer_keys::RESTORED_GAME_OVER_TEST);
        } else {
            flushPreBlocks(false, false);
            saveGameData();
        }
    }

    scoreTicker_.showScore(scoring_.score());
    scoreTicker_.showBest(scoring_.highScore());
    scoring_.setHighScoreCount(settings::read(settings::KEY_HIGH_SCORE_COUNT));
}

void GameScene::update(float dt) {
    idleHint_.wait(dt);
    heldPiece_.tick(dt);
    // In rotate mode a held piece lifts only after a while, so that a tap can turn it instead.
    Block* held = heldPiece_.piece();
    if (rotateMode_.active() && held && !held->isLifted && heldPiece_.heldToLift(dt)) {
        popUpPressingBlock();
    }
    if (idleHint_.takeDue()) {
        showBlocksTip();
    }
}

void GameScene::onEnter() {
    Scene::onEnter();
    routeKeysToRunningScene();
    resetUI();
    scheduleUpdate();
    if (round_.isTutorialFinished()) {
        showBanner();
    }
    if (!settings::read(settings::KEY_NAME_IS_VERIFIED)) {
        showVirify();
    }
}

void GameScene::onExit() {
    Scene::onExit();
    // The round on screen is gone from memory; only its saved file keeps it.
    unscheduleAllCallbacks();
    clearBoard();
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        clearTraySlot(slot);
    }
}

void GameScene::changeState(GameState state) {
    round_.setState(state);
    tutorial_.showCaption(state);
    Tutorial::removePointers(layout_.gameRoot());
    if (state == STATE_PLAYING) {
        if (!round_.isTutorialFinished()) {
            round_.setTutorialFinished(true);
            settings::write(settings::KEY_IS_TUTORIAL_FINISHED, true);
            showBanner();
        }
        flushPreBlocks(false, false);
        return;
    }
    buildTutorialStep(state);
}

void GameScene::buildTutorialStep(GameState state) {
    const TutorialStep* step = tutorialStepFor(state);
    if (!step) {
        return;
    }
    Tutorial::layBoard(*step, board_, layout_.gameRoot());
    flushPreblock(1, step->shape, step->pieceColor);
    Block* piece = tray_.piece(1);
    if (piece) {
        Tutorial::appearLater(piece);
    }
    const Tutorial::HandPath path =
        Tutorial::showPointers(*step, board_, layout_.gameRoot(), tray_.markerPosition(1), piece);
    scheduleOnce([this, path](float) { Tutorial::startHandLoop(layout_.gameRoot(), path); },
                 Tutorial::STEP_APPEAR_DELAY, timer_keys::TUTORIAL_HAND);
}
