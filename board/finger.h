// The finger on the board (or the keys' carrying touch): it picks a tray piece up, carries it over
// the board with its landing preview and lets it go, dropping it where it fits or sending it home.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/geometry.h"
#include "engine/schedule/scheduler.h"

class Block;
class Board;
class HeldPiece;
class IdleHint;
class Round;
class Scoring;
class Tray;

class Finger {
  public:
    // How far a held piece rises above the finger.
    static constexpr float LIFT_HEIGHT = 300;

    // What the finger needs from the screen above it.
    struct Hooks {
        // Whether rotate mode is on; a release may end it, so it is asked each time.
        std::function<bool()> rotateMode;
        // In rotate mode, told before the slot's piece goes down.
        std::function<void(int slot)> noteRotateDrop;
        // Turns the slot's piece a quarter turn: a tap in rotate mode.
        std::function<void(int slot)> rotate;
        // Puts the piece down with its anchor at the point.
        std::function<void(Block* piece, eng::Vec2 position)> drop;
        // The line check and what follows it.
        std::function<void()> afterDrop;
        // Shows the colours of the lines the held piece would complete, or takes them back.
        std::function<void()> showLinePreview;
        std::function<void()> hideLinePreview;
        std::function<void()> dealTray;
        std::function<void()> checkGameOver;
        // Where a slot's piece rests.
        std::function<eng::Vec2(int slot, const Block* piece)> homeOf;
        // Runs `callback` once after `delay` seconds, replacing what is pending under `key`.
        std::function<void(eng::SchedulerCallback callback, float delay, const char* key)>
            scheduleOnce;
        std::function<bool(const char* key)> isScheduled;
        std::function<void(const char* key)> unschedule;
    };

    Finger(HeldPiece& held, Tray& tray, IdleHint& idleHint, Scoring& scoring, const Board& board,
           const Round& round, Hooks hooks)
        : held_(held),
          tray_(tray),
          idleHint_(idleHint),
          scoring_(scoring),
          board_(board),
          round_(round),
          hooks_(std::move(hooks)) {}

    // A touch goes down at `point`: true when it takes a tray piece.
    bool press(eng::Vec2 point);
    // The touch moves by `delta`: the held piece follows, with its landing preview where it fits.
    void move(eng::Vec2 delta);
    // The touch comes up: the held piece goes down where it fits, otherwise home, and the
    // game-over test follows. A short touch in rotate mode turns the piece on its way home,
    // unless the keys carry it.
    void release(bool carriedByKeys);
    // The system takes the touch away: the held piece goes home in a colour drawn anew.
    void cancel();
    // Lifts the held piece out of the tray, above the finger.
    void lift();
    // The time of one frame: in rotate mode a held piece lifts once it has been held long enough.
    void tick(float dt);

  private:
    // Touches are ignored while the round is over or the board is locked.
    bool boardClosed() const;
    // Whether the piece may go down where it is.
    bool fits(const Block& piece) const;
    void dropHeld(Block* piece);
    // Sends the piece back to its slot in a moment; `whenHome` runs once it has arrived.
    void sendHome(Block* piece, std::function<void()> whenHome);

    HeldPiece& held_;
    Tray& tray_;
    IdleHint& idleHint_;
    Scoring& scoring_;
    const Board& board_;
    const Round& round_;
    Hooks hooks_;
};
