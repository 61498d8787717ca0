#include "results/score_ticker.h"

#include <string>
#include <utility>

#include "board/label_text.h"
#include "engine/scene/find_node.h"
#include "engine/scene/node.h"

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

void ScoreTicker::start(eng::Node& host, std::function<void(float)> tick) {
    host.unschedule(TIMER_KEY);
    host.schedule(std::move(tick), TICK_INTERVAL, TIMER_KEY);
}

void ScoreTicker::stop(eng::Node& host) {
    host.unschedule(TIMER_KEY);
}
