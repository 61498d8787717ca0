// A gain of points: the combo's step, the line points, the stored progress counter and the
// popups and labels that show the gain.
#include "results/score_gain.h"

#include "board/score_popups.h"
#include "board/scoring.h"
#include "board/timer_keys.h"
#include "persistence/settings_keys.h"
#include "results/score_ticker.h"

namespace {

// A burst of gains starts the running label once, this long after the last of them.
constexpr float SCORE_LABEL_DELAY = 0.1f;

}  // namespace

void ScoreGain::afterPlacement(int lines) {
    if (lines >= 1) {
        scoring_.extendCombo();
        addLines(lines);
        return;
    }
    scoring_.breakCombo();
    add(scoring_.dropScore());
    scoring_.setComboSoundIndex(0);
}

void ScoreGain::addLines(int lines) {
    const int points = scoring_.linePoints(lines);
    add(points);
    const int combo = scoring_.comboCount();
    const int soundIndex = scoring_.lineSoundIndex(lines);
    if (combo >= 2) {
        popups_.showCombo(combo);
    } else if (lines >= 2) {
        popups_.showPraise(lines);
    }
    scoring_.setComboSoundIndex(soundIndex);
    popups_.showGain(points);
}

void ScoreGain::add(int points) {
    const Scoring::Gain gain = scoring_.add(points);
    if (gain.totalGrew) {
        settings::write(settings::KEY_TOTAL_SCORE, scoring_.totalScore());
    }
    hooks_.scheduleOnce([this](float) { hooks_.runScoreLabel(); }, SCORE_LABEL_DELAY,
                        timer_keys::SCORE_LABEL);
    if (gain.reachesBest) {
        hooks_.celebrateBest();
    }
    if (scoring_.score() >= scoring_.highScore()) {
        ticker_.showBest(scoring_.score());
    }
}
