// The piece a finger (or the keys' carrying touch) holds, and the clocks that tell a tap from a
// carry in rotate mode: there a held piece lifts once the finger has travelled far enough or held
// it long enough, and a release sooner than the tap time turns it instead.
#pragma once

class Block;

class HeldPiece {
  public:
    // In rotate mode a piece lifts once the finger has travelled this far or held it this long,
    // and a touch shorter than the tap time turns it.
    static constexpr float LIFT_DISTANCE = 100;
    static constexpr float LIFT_HOLD = 0.3f;
    static constexpr float TAP_TIME = 0.3f;

    Block* piece() const { return piece_; }
    // The held piece, or null when none is held; a new hold starts its wait to lift anew.
    void hold(Block* piece) { piece_ = piece; }
    void letGo() {
        holdTime_ = 0;
        piece_ = nullptr;
    }

    // The time of one frame, for the tap test.
    void tick(float dt) { clock_ += dt; }
    // A touch begins: its travel and its duration count from here.
    void touchBegins() {
        moveDistance_ = 0;
        startClock_ = clock_;
    }
    void moved(float distance) { moveDistance_ += distance; }
    bool travelledToLift() const { return moveDistance_ > LIFT_DISTANCE; }
    bool isTap() const { return clock_ - startClock_ < TAP_TIME; }
    // One frame of a held, unlifted piece in rotate mode: true when it has waited long enough to
    // lift, and the wait starts again.
    bool heldToLift(float dt) {
        holdTime_ += dt;
        if (holdTime_ < LIFT_HOLD) {
            return false;
        }
        holdTime_ = 0;
        return true;
    }
    // A new round: no wait left over from the old one.
    void resetHold() { holdTime_ = 0; }

  private:
    Block* piece_ = nullptr;
    float clock_ = 0;
    float startClock_ = 0;
    float moveDistance_ = 0;
    float holdTime_ = 0;
};
