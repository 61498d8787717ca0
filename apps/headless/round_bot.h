// A player for long runs through the scripted runner: it drags tray pieces with real touches to
// the first cell where they fit (the tutorial's target during the tutorial), and starts the next
// round from the result popup's button; a piece the keys carry it first sends home with Escape.
// Playing whole rounds, it also answers the popups a player meets on the way: it agrees to the
// terms, fills in the name check and closes the settings.
#pragma once

#include <string>

#include "apps/headless/runner_controls.h"

class GameScene;

namespace soak {

// The game screen when it is the running scene, else null.
GameScene* shownGame();

enum class BotMove {
    // A piece was dragged onto the board and left the tray.
    DROPPED,
    // Nothing to do yet (a drop settling, a popup opening): one frame, or a drag a popup took,
    // passed.
    WAITED,
    // The round is over.
    ROUND_OVER,
};

class RoundBot {
  public:
    explicit RoundBot(runner::RunnerControls& runner) : runner_(runner) {}

    // One move: the drag of the first tray piece, slot 0 first, that fits on the board, the
    // cells tried row by row; or a frame of waiting when none can be played now.
    BotMove step();
    // Taps the visible play-again button, waiting a frame when none is showing. True once a new
    // round has begun.
    bool startNextRound();
    // One move on the consent, name check or settings popup when one shows; false when none
    // does.
    bool answerPopup();
    // Plays the round under way to its end and starts the next. The round's drops, or -1 when
    // `patience` moves in a row passed without a drop or a new round (a popup only a person
    // would pass, say), or an invariant broke.
    int playRound(int patience);

  private:
    // Runs the command of this script line; when it cannot be carried out, waits a frame and
    // returns false.
    bool play(const std::string& line);
    // The same for a command made in place, without a script line to parse.
    bool play(const runner::Command& command);

    runner::RunnerControls& runner_;
};

}  // namespace soak
