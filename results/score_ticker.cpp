/*
 * Writes the score labels and runs a keyed timer on a host node. The caller supplies the timer's
 * callback; tick advances the shown score kept in Scoring and stops the timer on the finishing
 * step.
 */
#include "results/score_ticker.h"

#include <string>
#include <utility>

#include "board/label_text.h"
#include "board/scoring.h"
#include "engine/scene/find_node.h"
#include "engine/scene/node.h"
#include "results/score_tick.h"

void ScoreTicker::attach(eng::Node* root) {
    scoreLabel_ = eng::findNode(root, "lb_score");
    bestLabel_ = eng::findNode(root, "lb_best");
}

void ScoreTicker::showScore(int score) {
    setLabelText(scoreLabel_, std::to_string(score));
}

void ScoreTicker::showBest(int best) {
    setLabelText(bestLabel_, std::to_string(best));
}

void ScoreTicker::showScores(const Scoring& scoring) {
    showScore(scoring.score());
    showBest(scoring.highScore());
}

// From a shown 0 with a score of 25, the ticks show 11, 22, 23, 24 and 25; a sixth would reach 26,
// so it shows 25 again and stops the timer.
void ScoreTicker::tick(Scoring& scoring, eng::Node& host) {
    const ScoreTick next = nextScoreTick(scoring.lastScore(), scoring.score());
    scoring.setLastScore(next.displayed);
    showScore(scoring.lastScore());
    if (next.finished) {
        stop(host);
    }
}

void ScoreTicker::start(eng::Node& host, std::function<void(float)> tick) {
    // Clears a timer still running under the key, so that a new gain restarts the interval with
    // the new callback.
    host.unschedule(TIMER_KEY);
    host.schedule(std::move(tick), TICK_INTERVAL, TIMER_KEY);
}

void ScoreTicker::stop(eng::Node& host) {
    host.unschedule(TIMER_KEY);
}
