// Scoring: a point per cell of the dropped piece, a bonus per cleared line that grows with the
// combo, the cap, the best score, the progress counter and the popup each outcome shows.
#include <algorithm>
#include <cstdint>
#include <string>

#include "board/game_scene.h"
#include "board/timer_keys.h"
#include "persistence/settings_keys.h"

void GameScene::checkAndAddCoin() {
    const int lines = countFullLines();
    if (lines >= 1) {
        ++comboCount;
        addScoreByCount(lines);
        return;
    }
    comboCount = 0;
    addScore(dropScore);
    comboSoundIndex = 0;
}

void GameScene::addScoreByCount(int lines) {
    lastScore = score;
    // A streak keeps the combo at its cap.
    comboCount = std::min(comboCount, COMBO_CAP);
    const int points = dropScore + lines * (5 * comboCount + 5);
    addScore(points);
    int soundIndex = lines;
    if (comboCount >= 2) {
        scorePopups.showCombo(comboCount);
        soundIndex = comboCount;
    } else if (lines >= 2) {
        soundIndex = std::min(lines, COMBO_CAP);
        scorePopups.showPraise(lines);
    }
    comboSoundIndex = soundIndex;
    scorePopups.showGain(points);
}

void GameScene::addScore(int points) {
    const int old = score;
    const int oldBest = highScore;
    lastScore = old;
    score = int(std::min<std::int64_t>(std::int64_t(old) + points, SCORE_CAP));
    if (totalScore <= TOTAL_SCORE_LIMIT) {
        totalScore += points;
        settings::write(settings::KEY_TOTAL_SCORE, totalScore);
    }
    if (score > highScore) {
        highScore = score;
    }
    // A burst of gains starts the running label once, 0.1 s after the last of them.
    scheduleOnce([this](float) { gunFen(); }, 0.1f, timer_keys::SCORE_LABEL);
    if (old < oldBest && score >= highScore) {
        reachHighScore();
    }
    if (score >= highScore) {
        scoreTicker.showBest(score);
    }
}
