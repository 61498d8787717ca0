// The game screen's score and best labels, and the ticker that runs the score label up to the
// score after each gain, a tick every 0.05 s (the arithmetic of a tick is nextScoreTick's).
#pragma once

#include <functional>

class Scoring;

namespace eng {
class Node;
}  // namespace eng

class ScoreTicker {
  public:
    // The ticker's key in its host's scheduler.
    static constexpr const char* TIMER_KEY = "scrollScore";
    static constexpr float TICK_INTERVAL = 0.05f;

    // Finds "lb_score" and "lb_best" below `root`; a missing label is left alone later.
    void attach(eng::Node* root);
    void showScore(int score);
    void showBest(int best);
    // The round's score and best as they stand.
    void showScores(const Scoring& scoring);

    // One tick: the score the running label shows climbs towards the score, and the ticks on
    // `host` stop once it shows it.
    void tick(Scoring& scoring, eng::Node& host);

    // Starts the ticks anew on `host`'s scheduler, replacing ticks still running.
    void start(eng::Node& host, std::function<void(float)> tick);
    void stop(eng::Node& host);

    eng::Node* scoreLabel() const { return scoreLabel_; }
    eng::Node* bestLabel() const { return bestLabel_; }

  private:
    eng::Node* scoreLabel_ = nullptr;
    eng::Node* bestLabel_ = nullptr;
};
