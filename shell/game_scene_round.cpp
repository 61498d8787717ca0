// The game screen's round entry points: its start and state changes, the end of a round and
// how the scores are presented.
#include "shell/game_scene.h"

#include "board/round_end.h"
#include "board/timer_keys.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "platform/host_bridge.h"
#include "results/new_best_celebration.h"
#include "results/round_results.h"

// The round: its start (the tutorial, the saved round or a new deal), its state changes through
// the tutorial's steps, the per-frame timers, and what entering and leaving the screen do to it.
namespace {

constexpr float RESTORED_GAME_OVER_DELAY = 0.26f;

}  // namespace

void GameScene::clearBoard() {
    board_.removeAllCells();
}

void GameScene::restart() {
    clearRound();
    heldPiece_.letGo();
    scoring_.startStoredRound();
    loadCoins();
    scoring_.loadTotalScore();
    updateCoinText();
    tray_.resetColorPool();
    round_.start();
    beginRound();
    scoreTicker_.showScores(scoring_);
    scoring_.loadHighScoreCount();
}

void GameScene::clearRound() {
    idleHint_.restart();
    for (const char* key : timer_keys::ROUND) {
        unschedule(key);
    }
    clearBoard();
    Tutorial::removeEveryPointer({layout_.gameRoot(), layout_.root()});
    clearTray();
    // Left with the tray already gone, so that the cancel neither rebuilds the old pieces nor
    // lets the old board's game-over test end the old round.
    if (rotateMode_.active()) {
        cancelRotateMode();
    }
    removeRotateHand();
}

void GameScene::clearTray() {
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        clearTraySlot(slot);
    }
}

void GameScene::beginRound() {
    if (!round_.isTutorialFinished()) {
        changeState(STATE_TUTORIAL_1);
        return;
    }
    // The restore reports a missing file by its result, having changed nothing then.
    if (round_.loadSavedGame() && readGameData(savedRoundPath())) {
        round_.setLoadSavedGame(false);
        scheduleOnce([this](float) { checkGameOver(); }, RESTORED_GAME_OVER_DELAY,
                     timer_keys::RESTORED_GAME_OVER_TEST);
        return;
    }
    flushPreBlocks(false, false);
    saveGameData();
}

void GameScene::update(float dt) {
    idleHint_.wait(dt);
    finger_.tick(dt);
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
    clearTray();
}

void GameScene::changeState(GameState state) {
    round_.setState(state);
    tutorial_.beginStep(state, layout_.gameRoot());
    if (state != STATE_PLAYING) {
        buildTutorialStep(state);
        return;
    }
    if (round_.finishTutorial()) {
        showBanner();
    }
    flushPreBlocks(false, false);
}

void GameScene::buildTutorialStep(GameState state) {
    tutorial_.buildStep(state, layout_.gameRoot());
}

Tutorial::Hooks GameScene::tutorialHooks() {
    return {
        .deal = [this](int slot, int shape,
                       int colorNumber) { flushPreblock(slot, shape, colorNumber); },
    };
}

// The end of a round: the game-over test and the rotation help's decision, the round's close
// and the results two seconds later.
namespace {

constexpr float RESULTS_DELAY = 2.0f;

}  // namespace

void GameScene::checkGameOver() {
    const GameOverCheck::Verdict verdict = gameOverCheck_.run();
    // The trial turns are made only for a player who can pay for the offer they lead to.
    if (verdict.oneStuck() && coins_.canAfford(RotateMode::PRICE) &&
        gameOverCheck_.placementsOpenedByTurning() > 0 && !rotateMode_.active()) {
        autoUseRotate();
    }
    if (verdict.endsRound() && !rotateMode_.active()) {
        gameOver();
    }
}

void GameScene::gameOver() {
    round_.setState(STATE_OVER);
    realOver();
}

void GameScene::realOver() {
    removeRotateHand();
    reloadAds();
    closeRound(board_, tray_, scoring_, round_);
    scheduleOnce([this](float) { showGameOver(); }, RESULTS_DELAY, timer_keys::RESULTS);
}

// How the game screen presents its scores: the running score label that climbs after each gain,
// the celebration of a new best, and the result or new-record popup at the end of a round.
void GameScene::scrollScore(float) {
    scoreTicker_.tick(scoring_, *this);
}

void GameScene::gunFen() {
    scoreTicker_.start(*this, [this](float dt) { scrollScore(dt); });
}

void GameScene::reachHighScore() {
    playNewBestCelebration(this, layout_.boardCenter());
}

void GameScene::showGameOver() {
    showRoundResults(scoring_, resultPopup_, [this] { showWin(); });
}

void GameScene::showWin() {
    newRecordPopup_.open(this, scoring_.score(), scoring_.highScore(), [this] { startNewRound(); });
}

void GameScene::startNewRound() {
    round_.setLoadSavedGame(false);
    restart();
}
