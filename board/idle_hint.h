// The idle hint: after DELAY quiet seconds it outlines the placement that completes the most
// lines, once per pause; touching a piece hides it until the piece is let go.
#pragma once

#include "board/game_state.h"

class Board;
class Tray;

class IdleHint {
  public:
    // The quiet seconds before the hint shows; code and tests read this one name.
    static constexpr float DELAY = 5.0f;

    // The time of one frame.
    void wait(float dt) { idleTime_ += dt; }
    // True once the quiet time has passed with no hint showing; the count starts again either way.
    bool takeDue() {
        if (idleTime_ < DELAY) {
            return false;
        }
        idleTime_ = 0;
        return !shown_;
    }
    // The count starts again, as at a round's start.
    void restart() { idleTime_ = 0; }
    // The hint shows, or a held piece keeps it away.
    void markShown() { shown_ = true; }
    // During play, blinks the outline of the tray piece over the placement completing the most
    // lines, and marks the hint shown; nothing when no placement completes a line.
    void show(const Board& board, const Tray& tray, GameState state);
    // A piece let go: the next quiet DELAY seconds show the hint again.
    void release() {
        shown_ = false;
        idleTime_ = 0;
    }

    float idleTime() const { return idleTime_; }
    bool shown() const { return shown_; }
    // A test's starting point.
    void setIdleTime(float seconds) { idleTime_ = seconds; }
    void setShown(bool shown) { shown_ = shown; }

  private:
    float idleTime_ = 0;
    bool shown_ = false;
};
