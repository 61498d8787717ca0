// The guided first round's pieces on screen: the caption that tells the running step, the step's
// board, the blinking outline on its target and the hand that points the way. The steps
// themselves are data (board/tutorial_steps.h); the round decides when a step begins.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include "board/tutorial_caption.h"
#include "engine/core/geometry.h"

class Block;
class Board;
class Tray;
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
    // The tray slot a step's piece is dealt into.
    static constexpr int STEP_SLOT = 1;

    // What a step needs from the screen above it.
    struct Hooks {
        // Deals the piece of `shape` in `colorNumber` into the tray's slot.
        std::function<void(int slot, int shape, int colorNumber)> deal;
    };

    // The hand's loop waits on `scheduler`, whose callbacks a new round cancels.
    Tutorial(Board& board, const Tray& tray, eng::Node& scheduler, Hooks hooks)
        : board_(board), tray_(tray), scheduler_(scheduler), hooks_(std::move(hooks)) {}

    // The caption card below `layoutRoot`.
    void attach(eng::Node* layoutRoot) { caption_.attach(layoutRoot); }
    const TutorialCaption& caption() const { return caption_; }
    // The caption of `state` as the step appears, none outside the tutorial, and the previous
    // step's hand and target gone from `gameRoot`.
    void beginStep(GameState state, eng::Node* gameRoot);
    // The step of `state` below `gameRoot`, hidden until it appears: its cells on the board, its
    // piece in STEP_SLOT, the target outline and the hand, whose back and forth starts then.
    // Nothing outside the tutorial.
    void buildStep(GameState state, eng::Node* gameRoot);

    // Takes every hand and target, however many, off each of `parents`.
    static void removeEveryPointer(std::initializer_list<eng::Node*> parents);

  private:
    // Takes the previous step's hand and target off the game root.
    static void removePointers(eng::Node* gameRoot);

    // Where the hand starts and where it points, in the game root's space.
    struct HandPath {
        eng::Vec2 start;
        eng::Vec2 end;
    };

    // The step's cells on the board, hidden until the step appears.
    static void layBoard(const TutorialStep& step, Board& board, eng::Node* gameRoot);
    // The target outline and the hand from the slot's marker towards it, hidden until the step
    // appears; `piece` is the step's piece, whose colour the outline takes.
    static HandPath showPointers(const TutorialStep& step, const Board& board, eng::Node* gameRoot,
                                 eng::Vec2 slotMarker, const Block* piece);
    // The hand's back and forth along `path`, once the step has appeared. The hand may be gone by
    // then (the step was played within the second): it is looked up anew.
    static void startHandLoop(eng::Node* gameRoot, HandPath path);
    // Hidden now, shown when the step appears.
    static void appearLater(eng::Node* node);

    Board& board_;
    const Tray& tray_;
    eng::Node& scheduler_;
    Hooks hooks_;
    TutorialCaption caption_;
};
