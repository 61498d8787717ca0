// The guided first round's pieces on screen: the caption that tells the running step, the step's
// board, the blinking outline on its target and the hand that points the way. The steps
// themselves are data (board/tutorial_steps.h); the round decides when a step begins.
#pragma once

#include "board/tutorial_caption.h"
#include "engine/core/geometry.h"

class Block;
class Board;
struct TutorialStep;

namespace eng {
class Node;
}  // namespace eng

class Tutorial {
  public:
    // Tags of the pointing hand and the target outline, children of the game root.
    static constexpr int HAND_TAG = 1111;
    static constexpr int TARGET_TAG = 1112;
    // Everything a step builds stays hidden this long, while the previous step's cells fall away.
    static constexpr float STEP_APPEAR_DELAY = 1.0f;

    // Where the hand starts and where it points, in the game root's space.
    struct HandPath {
        eng::Vec2 start;
        eng::Vec2 end;
    };

    // The caption card below `layoutRoot`.
    void attach(eng::Node* layoutRoot) { caption_.attach(layoutRoot); }
    const TutorialCaption& caption() const { return caption_; }
    // The caption of `state` as the step appears; none outside the tutorial.
    void showCaption(GameState state) { caption_.showStep(state, STEP_APPEAR_DELAY); }

    // Takes the previous step's hand and target off the game root.
    static void removePointers(eng::Node* gameRoot);
    // The step's cells on the board, hidden until the step appears.
    static void layBoard(const TutorialStep& step, Board& board, eng::Node* gameRoot);
    // The target outline and the hand from tray slot 1's marker towards it, hidden until the step
    // appears; `piece` is the step's piece in slot 1, whose colour the outline takes.
    static HandPath showPointers(const TutorialStep& step, const Board& board, eng::Node* gameRoot,
                                 eng::Vec2 slotMarker, const Block* piece);
    // The hand's back and forth along `path`, once the step has appeared. The hand may be gone by
    // then (the step was played within the second): it is looked up anew.
    static void startHandLoop(eng::Node* gameRoot, HandPath path);
    // Hidden now, shown when the step appears.
    static void appearLater(eng::Node* node);

  private:
    TutorialCaption caption_;
};
