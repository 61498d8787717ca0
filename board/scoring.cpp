/*
 * Counts a round's points, combo and records in plain integers. linePoints only works out what a
 * clear is worth; the score moves when that value is passed to add, which also raises the best
 * score and the total. lineSoundIndex returns a running combo as it stands, so it relies on
 * linePoints having capped it first.
 */
#include "board/scoring.h"

#include <algorithm>

#include "persistence/counter_arithmetic.h"
#include "persistence/settings_keys.h"

void Scoring::startRound(std::int32_t best) {
    score_ = 0;
    highScore_ = best;
    lastScore_ = 0;
    comboCount_ = 0;
}

void Scoring::startStoredRound() {
    startRound(settings::read(settings::KEY_HIGH_SCORE));
}

void Scoring::loadTotalScore() {
    totalScore_ = settings::read(settings::KEY_TOTAL_SCORE);
}

void Scoring::loadHighScoreCount() {
    highScoreCount_ = settings::read(settings::KEY_HIGH_SCORE_COUNT);
}

int Scoring::linePoints(int lines) {
    lastScore_ = score_;
    // A streak keeps the combo at its cap.
    comboCount_ = std::min(comboCount_, COMBO_CAP);
    // With a dropped piece of 4 cells, 2 lines and a combo of 1, this gives 4 + 2 * 10 = 24.
    return dropScore_ + lines * (5 * comboCount_ + 5);
}

int Scoring::lineSoundIndex(int lines) const {
    if (comboCount_ >= 2) {
        return comboCount_;
    }
    return lines >= 2 ? std::min(lines, COMBO_CAP) : lines;
}

Scoring::Gain Scoring::add(int points) {
    const std::int32_t old = score_;
    const std::int32_t oldBest = highScore_;
    lastScore_ = old;
    score_ = std::int32_t(std::min<std::int64_t>(std::int64_t(old) + points, SCORE_CAP));
    Gain gain;
    if (totalScore_ <= TOTAL_SCORE_LIMIT) {
        totalScore_ += points;
        gain.totalGrew = true;
    }
    highScore_ = std::max(highScore_, score_);
    // highScore_ may already have risen here, so the test for having been below needs the saved
    // oldBest.
    gain.reachesBest = old < oldBest && score_ >= highScore_;
    return gain;
}

bool Scoring::recordAtEnd() {
    if (score_ < highScore_) {
        return false;
    }
    highScore_ = score_;
    highScoreCount_ = addToCounter(highScoreCount_, 1);
    return true;
}
