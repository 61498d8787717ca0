// The browser's first visit: the game's content is still arriving while the loading screen
// shows, in the order of the loading steps. The loading scene must not run a step before the
// files it reads are here, so before each frame this holds the scene (its own update, not its
// layout's animation) at the edge of a step whose files have not all arrived.
#pragma once

namespace web {

class LoadingHold {
  public:
    // Before a frame that advances the game by dt seconds.
    void beforeFrame(double dt);

  private:
    bool holding_ = false;
};

}  // namespace web
