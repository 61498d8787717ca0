// What a gain shows and stores: the progress counter written, the running label started, the
// best label and the popup each outcome of a placement shows.
#include "board/game_scene.h"
#include "board/timer_keys.h"
#include "persistence/settings_keys.h"

void GameScene::checkAndAddCoin() {
    const int lines = countFullLines();
    if (lines >= 1) {
        scoring_.extendCombo();
        addScoreByCount(lines);
        return;
    }
    scoring_.breakCombo();
    addScore(scoring_.dropScore());
    scoring_.setComboSoundIndex(0);
}

void GameScene::addScoreByCount(int lines) {
    const int points = scoring_.linePoints(lines);
    addScore(points);
    const int combo = scoring_.comboCount();
    const int soundIndex = scoring_.lineSoundIndex(lines);
    if (combo >= 2) {
        scorePopups_.showCombo(combo);
    } else if (lines >= 2) {
        scorePopups_.showPraise(lines);
    }
    scoring_.setComboSoundIndex(soundIndex);
    scorePopups_.showGain(points);
}

void GameScene::addScore(int points) {
    const Scoring::Gain gain = scoring_.add(points);
    if (gain.totalGrew) {
        settings::write(settings::KEY_TOTAL_SCORE, scoring_.totalScore());
    }
    // A burst of gains starts the running label once, 0.1 s after the last of them.
    scheduleOnce([this](float) { gunFen(); }, 0.1f, timer_keys::SCORE_LABEL);
    if (gain.reachesBest) {
        reachHighScore();
    }
    if (scoring_.score() >= scoring_.highScore()) {
        scoreTicker_.showBest(scoring_.score());
    }
}
