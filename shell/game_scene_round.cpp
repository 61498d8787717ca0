// The game screen's round entry points: its start and state changes, the end of a round and
// how the scores are presented.
#include "shell/game_scene.h"

#include <string>

#include "board/piece_fit.h"
#include "board/timer_keys.h"
#include "board/tutorial.h"
#include "board/tutorial_steps.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/sprite.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"
#include "platform/host_bridge.h"
#include "platform/sound_manager.h"
#include "results/new_best_celebration.h"
#include "results/score_tick.h"

// The round: its start (the tutorial, the saved round or a new deal), its state changes through
// the tutorial's steps, the per-frame timers, and what entering and leaving the screen do to it.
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

// The end of a round: the exact game-over test (every piece left fits nowhere as it stands), the
// rotation help's decision, and the round's close with the record, the grey board and the
// results two seconds later.
namespace {

constexpr eng::Color3B OVER_TINT{100, 100, 100};
constexpr float LONGEST_TINT = 1.5f;
constexpr float RESULTS_DELAY = 2.0f;

// The tutorial steps and a finished round take no game-over test.
bool testsForGameOver(GameState state) {
    return state == STATE_NONE || state == STATE_PLAYING;
}

}  // namespace

void GameScene::checkGameOver() {
    if (!testsForGameOver(round_.state())) {
        return;
    }
    int present = 0;
    int fitting = 0;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (tray_.piece(slot)) {
            ++present;
            fitting += tray_.greyUnlessItFits(slot, board_, round_.state()) ? 1 : 0;
        }
    }
    const int stuck = present - fitting;

    if (stuck == 1 && present >= 2 && fitting >= 1) {
        if (!coins_.canAfford(RotateMode::PRICE)) {
            return;
        }
        // Four quarter turns bring each stuck piece back as it was.
        int rotatedFits = 0;
        for (Block* piece : tray_.pieces()) {
            if (!piece || !piece->getGray()) {
                continue;
            }
            for (int turn = 0; turn < 4; ++turn) {
                piece->rotate();
                const PieceFit fit(board_, round_.state(), *piece);
                for (int r = 0; r < board_.size(); ++r) {
                    for (int c = 0; c < board_.size(); ++c) {
                        rotatedFits += fit.fitsAt(board_.centre(r, c)) ? 1 : 0;
                    }
                }
            }
        }
        if (rotatedFits > 0 && !rotateMode_.active()) {
            autoUseRotate();
        }
    }
    // An empty tray is about to be dealt anew; it never ends the round.
    if (present > 0 && fitting == 0 && !rotateMode_.active()) {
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
    // Ending on the best score counts as a record too.
    if (scoring_.recordAtEnd()) {
        reportHighScoreToGameCenter(scoring_.highScore());
        settings::write(settings::KEY_HIGH_SCORE, scoring_.highScore());
        settings::write(settings::KEY_HIGH_SCORE_COUNT, scoring_.highScoreCount());
    }
    playSoundEffect("res/sound/lose.mp3");
    round_.setState(STATE_OVER);

    for (Block* preview : tray_.previews()) {
        if (preview) {
            preview->setVisible(false);
        }
    }
    for (int r = 0; r < board_.size(); ++r) {
        for (int c = 0; c < board_.size(); ++c) {
            if (UBlock* cell = board_.cell(r, c)) {
                cell->setCascadeColorEnabled(true);
                cell->runAction(eng::tintTo(eng::random01() * LONGEST_TINT, OVER_TINT));
            }
        }
    }
    for (Block* piece : tray_.pieces()) {
        if (piece) {
            piece->setVisible(false);
        }
    }
    scheduleOnce([this](float) { showGameOver(); }, RESULTS_DELAY, timer_keys::RESULTS);
}

// How the game screen presents its scores: the running score label that climbs after each gain,
// the celebration of a new best, and the result or new-record popup at the end of a round.
void GameScene::scrollScore(float) {
    const ScoreTick tick = nextScoreTick(scoring_.lastScore(), scoring_.score());
    scoring_.setLastScore(tick.displayed);
    scoreTicker_.showScore(scoring_.lastScore());
    if (tick.finished) {
        scoreTicker_.stop(*this);
    }
}

void GameScene::gunFen() {
    scoreTicker_.start(*this, [this](float dt) { scrollScore(dt); });
}

void GameScene::reachHighScore() {
    playNewBestCelebration(this, layout_.boardCenter());
}

void GameScene::showGameOver() {
    eng::logf("GameScene: the round is over with %d points (best %d)", scoring_.score(),
              scoring_.highScore());
    resultPopup_.showScores(scoring_.score(), scoring_.highScore());
    SoundManager& sound = SoundManager::getInstance();
    sound.playEffect("res/sound/sfx_1_minute.mp3");
    sound.playEffect("res/sound/layer_in.mp3");
    // The round's end has raised the best to a score that reached it, so only a lower score
    // gets the plain result.
    if (scoring_.score() >= scoring_.highScore()) {
        showWin();
    } else {
        resultPopup_.open(scoring_.score());
    }
    showGameOverAd();
}

void GameScene::showWin() {
    newRecordPopup_.open(this, scoring_.score(), scoring_.highScore(), [this] { startNewRound(); });
}

void GameScene::startNewRound() {
    round_.setLoadSavedGame(false);
    restart();
}
