// How the game screen presents its scores: the running score label that climbs after each gain,
// the celebration of a new best, and the result or new-record popup at the end of a round.
#include <string>

#include "board/game_scene.h"
#include "engine/core/log.h"
#include "platform/host_bridge.h"
#include "platform/sound_manager.h"
#include "results/new_best_celebration.h"
#include "results/score_tick.h"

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
