// The three steps of the tutorial: each step's board, its piece, the one cell its piece may be
// dropped on and the path of the pointing hand. Each step's piece completes every line of its
// board, so the board is empty again when the next step is built.
#pragma once

#include <array>
#include <iterator>

#include "board/game_state.h"
#include "engine/core/geometry.h"

struct TutorialStep {
    GameState state;
    // Row 0 first; a digit is a colour number, '0' is empty.
    std::array<const char*, 8> board;
    // The shape of the piece dealt into tray slot 1, and its colour.
    int shape;
    int pieceColor;
    // The board cell under the anchor that accepts the drop.
    int targetRow;
    int targetColumn;
    // The hand starts here, relative to tray slot 1's marker...
    eng::Vec2 handStart;
    // ...and points here, relative to the target cell's centre.
    eng::Vec2 handEnd;
};

// clang-format off
inline constexpr TutorialStep TUTORIAL_STEPS[] = {
    {STATE_TUTORIAL_1,
     {"00000000",
      "00000000",
      "00000000",
      "33303333",
      "33303333",
      "33303333",
      "00000000",
      "00000000"},
     3, 4, 5, 3, {0, 40}, {0, 80}},
    {STATE_TUTORIAL_2,
     {"00022000",
      "00022000",
      "00022000",
      "22200222",
      "22200222",
      "00022000",
      "00022000",
      "00022000"},
     9, 2, 4, 4, {0, 40}, {-40, 40}},
    {STATE_TUTORIAL_3,
     {"00066600",
      "00066600",
      "00066600",
      "66600066",
      "66666066",
      "66666066",
      "00066600",
      "00066600"},
     30, 6, 5, 4, {40, 100}, {80, 160}},
};
// clang-format on

// The step of a tutorial state; null outside the tutorial.
inline const TutorialStep* tutorialStepFor(GameState state) {
    for (const TutorialStep& step : TUTORIAL_STEPS) {
        if (step.state == state) {
            return &step;
        }
    }
    return nullptr;
}

// The state a drop leads to: a tutorial step's drop to the next step, the last step's to play;
// outside the tutorial the state stays.
inline GameState tutorialStateAfterDrop(GameState state) {
    constexpr int STEPS = int(std::size(TUTORIAL_STEPS));
    for (int i = 0; i < STEPS; ++i) {
        if (TUTORIAL_STEPS[i].state == state) {
            return i + 1 < STEPS ? TUTORIAL_STEPS[i + 1].state : STATE_PLAYING;
        }
    }
    return state;
}
