// The round's state: where it stands (a tutorial step, play or its end), whether the tutorial is
// behind the player, whether the board takes touches, and whether the next start restores the
// saved round. The keys of the callbacks a round leaves pending are in board/timer_keys.h.
#pragma once

#include "board/game_state.h"

class Round {
  public:
    // A new round in play, the board unlocked, the tutorial behind the player or not as stored.
    void start();
    // The tutorial is behind the player from now on, in the store too; false when it already was.
    bool finishTutorial();

    GameState state() const { return state_; }
    void setState(GameState state) { state_ = state; }
    bool isTutorialFinished() const { return tutorialFinished_; }
    void setTutorialFinished(bool finished) { tutorialFinished_ = finished; }
    // Touches on the board are ignored while it is set.
    bool inputLocked() const { return inputLocked_; }
    void setInputLocked(bool locked) { inputLocked_ = locked; }
    // Only the first start of the process restores the saved round.
    bool loadSavedGame() const { return loadSavedGame_; }
    void setLoadSavedGame(bool load) { loadSavedGame_ = load; }

  private:
    GameState state_ = STATE_NONE;
    bool tutorialFinished_ = false;
    bool inputLocked_ = false;
    bool loadSavedGame_ = true;
};
