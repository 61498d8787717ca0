// A player that does anything a restless finger might, on any screen: random touches, taps on
// whichever buttons show, digits typed into text fields, waits of up to two seconds, and the
// bot's drags mixed in. Its draws come from the shared random engine, so a seed replays a run.
#pragma once

#include "apps/headless/round_bot.h"
#include "apps/headless/runner_controls.h"
#include "engine/core/geometry.h"

namespace soak {

class Monkey {
  public:
    explicit Monkey(runner::RunnerControls& runner) : runner_(runner), bot_(runner) {}

    // One random event (a wait, a touch, a tap, typing, or one of the bot's moves).
    void step();

    int taps() const { return taps_; }
    int drops() const { return drops_; }
    // New rounds begun after a round that scored, from its results or by a restart.
    int roundsBegun() const { return roundsBegun_; }

  private:
    eng::Vec2 randomPoint() const;
    void tapSomeButton();
    void typeSomeDigits();
    void countRounds();

    runner::RunnerControls& runner_;
    RoundBot bot_;
    bool holding_ = false;
    int lastScore_ = 0;
    int taps_ = 0;
    int drops_ = 0;
    int roundsBegun_ = 0;
};

}  // namespace soak
