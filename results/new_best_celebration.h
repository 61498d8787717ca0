// The celebration of the gain that reaches the best score: its sound and a one-off animation
// over the middle of the board that removes itself when it has played.
#pragma once

namespace eng {
class Node;
}  // namespace eng

// Plays it in `scene`, centred on `boardCenter` where there is one.
void playNewBestCelebration(eng::Node* scene, const eng::Node* boardCenter);
