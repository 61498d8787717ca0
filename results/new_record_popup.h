// The popup of a round that ended on the best score: made when it opens, in front of the board,
// its best label counting up; it removes itself once its "out" has played.
#pragma once

#include <functional>

namespace eng {
class Node;
}  // namespace eng

class NewRecordPopup {
  public:
    // In front of the board and the score popups.
    static constexpr int DRAWING_ORDER = 16000;

    // Makes and opens a popup in `scene`. Its play-again button runs `onPlayAgain` once, as the
    // popup starts its "out". Nothing opens when its layout is missing.
    void open(eng::Node* scene, int score, int best, std::function<void()> onPlayAgain);

    // The popup while it is on screen, else null.
    eng::Node* node() const { return popup_; }

  private:
    eng::Node* popup_ = nullptr;
    // Kept here rather than in the button's listener, which a press copies.
    std::function<void()> onPlayAgain_;
};
