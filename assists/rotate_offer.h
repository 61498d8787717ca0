// The rotation offer: when one piece is stuck and a turn would free it, a hand slides from the
// tray to the rotate panel and keeps tapping it.
#pragma once

#include "engine/core/geometry.h"

namespace eng {
class Node;
}  // namespace eng

class RotateOffer {
  public:
    // The pointing hand's tag among the layer's children.
    static constexpr int HAND_TAG = 5274;

    // The hand is a child of `layer`, which outlives the offer.
    explicit RotateOffer(eng::Node& layer) : layer_(layer) {}

    // A new hand, in place of any earlier one, appears at `from` (world space) and slides to
    // `panel`, or taps where it appeared when there is no panel.
    void offer(eng::Vec2 from, const eng::Node* panel);
    void remove();

  private:
    eng::Node& layer_;
};
