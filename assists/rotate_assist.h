// Rotate mode on screen: entering it with its panel and rings, a tap's quarter turn, and leaving
// it with the charge or, cancelled, with the tray rebuilt as it was on entering.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/geometry.h"

class Block;
class HeldPiece;
class Round;
class RotateMode;
class RotatePanel;
class Tray;

namespace eng {
class Node;
}  // namespace eng

class RotateAssist {
  public:
    // What the mode needs from the screen above it.
    struct Hooks {
        std::function<void(const char* sound)> play;
        // Takes the mode's price from the balance.
        std::function<void(int amount)> charge;
        // The game-over test, which also regreys the tray.
        std::function<void()> checkGameOver;
        // Where a slot's piece rests.
        std::function<eng::Vec2(int slot, const Block* piece)> homeOf;
        // The held piece was rebuilt: whoever carries it carries the new one.
        std::function<void(Block* old, Block* fresh)> pieceReplaced;
        // Lifts the held piece, as a touch does.
        std::function<void()> liftHeldPiece;
    };

    RotateAssist(RotateMode& mode, RotatePanel& panel, Tray& tray, HeldPiece& held, Round& round,
                 Hooks hooks)
        : mode_(mode),
          panel_(panel),
          tray_(tray),
          held_(held),
          round_(round),
          hooks_(std::move(hooks)) {}

    void enter();
    // Turns the slot's piece and both its companions a quarter turn and seats it in its slot.
    void rotate(int slot);
    // Ends the mode charging its price.
    void exit();
    // Ends the mode at no cost, with every tray piece saved on entering back as it was then;
    // rebuilt pieces join `pieceLayer`.
    void cancel(eng::Node* pieceLayer);

  private:
    // A piece of the saved shape and cell colours in place of the slot's piece, resting at home.
    Block* rebuildSavedPiece(eng::Node* pieceLayer, int slot);

    RotateMode& mode_;
    RotatePanel& panel_;
    Tray& tray_;
    HeldPiece& held_;
    Round& round_;
    Hooks hooks_;
};
