// The tutorial's caption card: the running step's card, under the board and above the tray, so
// that it hides neither the step's target nor its piece; no card outside the tutorial.
#pragma once

#include "board/game_state.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class TutorialCaption {
  public:
    // The card is the node "tutorial_caption" below `root`; without one (logged) no caption is
    // shown.
    void attach(eng::Node* root);
    // Shows the card of a tutorial step `delay` seconds from now, with the rest of the step; any
    // other state takes the card away at once.
    void showStep(GameState state, float delay);
    eng::Sprite* card() const { return card_; }

  private:
    eng::Sprite* card_ = nullptr;
};
