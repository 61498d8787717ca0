// The result popup of a round that ended below the best: built once, hidden, over the main
// layout, with its score and best labels and its play-again, share and rate buttons.
#pragma once

#include <functional>

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class ResultPopup {
  public:
    // Builds the popup hidden over `root`. Play-again runs `onPlayAgain` once per showing, then
    // the popup plays its "out"; share runs `onShare`. Meant to run once: a later call finds the
    // popup built and changes nothing.
    void build(eng::Node* root, std::function<void()> onPlayAgain, std::function<void()> onShare);
    // The labels show the round's end, whichever popup then opens.
    void showScores(int score, int best);
    // Opens the popup, counting its score label up from 0 to `score`.
    void open(int score);

    // Null until built.
    eng::Node* node() const { return popup_; }

  private:
    void close();

    eng::Node* popup_ = nullptr;
    eng::Timeline* timeline_ = nullptr;
    eng::Node* scoreLabel_ = nullptr;
    eng::Node* bestLabel_ = nullptr;
    // Kept here rather than in the buttons' listeners, which a press copies: a listener that
    // holds only the popup needs no allocation.
    std::function<void()> onPlayAgain_;
    std::function<void()> onShare_;
    // Set by play-again until the "out" ends: a second press is ignored.
    bool playAgainPending_ = false;
};
