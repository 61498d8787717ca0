// The touches that keys make: a key that presses a button or carries a piece does it with a
// touch of its own, so that the game's rules for a finger are the only rules. They go straight
// to the touch dispatcher: they follow from a key, which is the input, and a replay of the key
// makes them again.
#pragma once

#include "engine/core/geometry.h"

namespace eng {
class Node;
}

// Apart from any finger of the platform: one that carries a piece, and one that taps, so that a
// tap never ends the carrying touch.
inline constexpr int KEY_TOUCH_ID = 9;
inline constexpr int KEY_TAP_ID = 10;

// The world position of the middle of a node's content.
eng::Vec2 worldCentre(const eng::Node* node);
// A touch that goes down and comes up at once at `world`.
void tapAt(eng::Vec2 world);
