// A player that does anything a restless finger and a restless hand on the keyboard might, on any
// screen: random touches, taps on whichever buttons show, random keys (among them while its finger
// holds a piece, and touches while the keys carry one), digits set into text fields and keystrokes
// typed into the field that has the keyboard, waits of up to two seconds, and the bot's drags mixed
// in. Its draws come from the shared random engine, so a seed replays a run.
#pragma once

#include "apps/headless/round_bot.h"
#include "apps/headless/runner_controls.h"
#include "engine/core/geometry.h"
#include "engine/input/key.h"

namespace soak {

class Monkey {
  public:
    explicit Monkey(runner::RunnerControls& runner) : runner_(runner), bot_(runner) {}

    // One random event (a wait, a touch, a tap, a key, typing, or one of the bot's moves).
    void step();

    int taps() const { return taps_; }
    int drops() const { return drops_; }
    // New rounds begun after a round that scored, from its results or by a restart.
    int roundsBegun() const { return roundsBegun_; }
    int keys() const { return keys_; }

  private:
    eng::Vec2 randomPoint() const;
    void tapSomeButton();
    void typeSomeDigits();
    void pressSomeKey();
    void press(eng::Key key);
    void typeKeystrokes();
    void countRounds();

    runner::RunnerControls& runner_;
    RoundBot bot_;
    bool holding_ = false;
    int lastScore_ = 0;
    int taps_ = 0;
    int drops_ = 0;
    int roundsBegun_ = 0;
    int keys_ = 0;
};

}  // namespace soak
