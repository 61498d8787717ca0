// Dealing the tray: three fresh pieces sliding in, dealt again while the deal is too lumpy, one
// chosen piece into one slot, emptying a slot, and the grey test of pieces that fit nowhere.
#pragma once

#include <functional>
#include <utility>

#include "engine/schedule/scheduler.h"

class Board;
class HeldPiece;
class Round;
class Scoring;
class Tray;

namespace eng {
class Node;
}  // namespace eng

class TrayDealer {
  public:
    // What a deal needs from the screen above it.
    struct Hooks {
        std::function<void(const char* sound)> play;
        // The held piece was taken off the tray: whoever carries it lets go.
        std::function<void()> pieceTaken;
        // Runs `callback` once after `delay` seconds, replacing what is pending under `key`.
        std::function<void(eng::SchedulerCallback callback, float delay, const char* key)>
            scheduleOnce;
    };

    TrayDealer(Tray& tray, HeldPiece& held, const Board& board, const Scoring& scoring,
               const Round& round, Hooks hooks)
        : tray_(tray),
          held_(held),
          board_(board),
          scoring_(scoring),
          round_(round),
          hooks_(std::move(hooks)) {}

    // Deals every slot anew, weighted by the score, into `pieceLayer`, and greys what fits
    // nowhere shortly after the pieces have slid in.
    void dealAll(eng::Node* pieceLayer);
    // Deals the piece of `shape` into the slot; a colour below 1 is drawn from the pool.
    void deal(int slot, int shape, int colorNumber, eng::Node* pieceLayer);
    // Takes the slot's piece and both companions off the board; the slot is empty afterwards.
    void clearSlot(int slot);
    // Greys every tray piece that fits nowhere on the board.
    void greyTest();

  private:
    Tray& tray_;
    HeldPiece& held_;
    const Board& board_;
    const Scoring& scoring_;
    const Round& round_;
    Hooks hooks_;
};
