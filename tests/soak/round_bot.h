// A player for long runs through the scripted runner: it drags tray pieces with real touches to
// the first cell where they fit (the tutorial's target during the tutorial), and starts the next
// round from the result popup's button.
#pragma once

#include <functional>

#include "apps/headless/headless_runner.h"

class GameScene;

namespace soak {

// The game screen when it is the running scene, else null.
GameScene* shownGame();

enum class BotMove {
    // A piece was dragged onto the board.
    DROPPED,
    // Nothing to do yet (a drop settling, a popup opening): one frame passed.
    WAITED,
    // The round is over.
    ROUND_OVER,
};

class RoundBot {
  public:
    explicit RoundBot(runner::HeadlessRunner& runner) : runner_(runner) {}

    // One event: the drag of the first tray piece, slot 0 first, that fits on the board, the
    // cells tried row by row; or a frame of waiting when none can be played now.
    BotMove step();
    // Taps the visible play-again button, waiting a frame when none is showing. True once a new
    // round has begun.
    bool startNextRound();
    // Plays one round to its end and starts the next; `afterEvent` runs after each event. The
    // round's drops, or -1 when it did not end within `maxEvents` events.
    int playRound(int maxEvents, const std::function<void()>& afterEvent = {});

  private:
    runner::HeadlessRunner& runner_;
};

}  // namespace soak
