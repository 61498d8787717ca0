// The rotate panel's two buttons: a press clicks, and once the tutorial is over takes the offer's
// hand away and then cancels the mode when it is on, enters it when the balance pays its price,
// or shows the panel's refusal when it does not.
#pragma once

#include <string>

class Coins;
class Round;
class RotateAssist;
class RotateMode;
class RotateOffer;
class RotatePanel;

namespace eng {
class Node;
}  // namespace eng

class RotateButtons {
  public:
    RotateButtons(const Round& round, const Coins& coins, const RotateMode& mode,
                  RotatePanel& panel, RotateOffer& offer, RotateAssist& assist)
        : round_(round),
          coins_(coins),
          mode_(mode),
          panel_(panel),
          offer_(offer),
          assist_(assist) {}

    // Either button; `button` is the name written to the log. A cancelled mode's rebuilt pieces
    // join `pieceLayer`.
    void press(const std::string& button, eng::Node* pieceLayer);

  private:
    const Round& round_;
    const Coins& coins_;
    const RotateMode& mode_;
    RotatePanel& panel_;
    RotateOffer& offer_;
    RotateAssist& assist_;
};
