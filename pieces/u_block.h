// One square cell with its own drop shadow, used both inside pieces and on the board. It knows
// its colour, its visual state, its row and column and whether a line check marked it, and it
// plays the exit of a cleared cell: a spin, a grey tint and a fall off the bottom of the screen.
#pragma once

#include <cstdint>

#include "engine/scene/sprite.h"
#include "pieces/block_state.h"

// The random draws of one exit, in the order the exit takes them; eliminateAnimation draws them
// from the shared engine, and a test hands in chosen ones.
struct ExitDraws {
    // 0 plays the "_a" spin, 1 the "_b" spin.
    int variant = 0;
    // In [0, 1): scales the horizontal speed by 0.5 to 1.5.
    float speedFactor = 0;
    // 0 to 400: added to the vertical speed.
    int extraRise = 0;
    // -100 to 100: a negative draw sends the cell to the left.
    int side = 0;
    // In [0, 1): how deep the cell sinks into the grey and how far it grows.
    float depth = 0;

    static ExitDraws draw();
};

class UBlock : public eng::Sprite {
  public:
    // A cell in its exit flight is drawn in the game scene from this order on, raised by at most
    // EXIT_DRAWING_ORDER_RISE with its depth; whatever must stay in front of it (the praise,
    // combo and score popups) is drawn above the sum.
    static constexpr int EXIT_DRAWING_ORDER = 14900;
    static constexpr int EXIT_DRAWING_ORDER_RISE = 117;

    static UBlock* create();
    bool init() override;

    // Sets the creation colour, clears the clearing mark and shows the colour's plain face.
    void initWithColor(int colorNumber);
    // A new colour always returns the cell to BLOCK_STATE_NORMAL: callers set the state they
    // want afterwards.
    void setBlockColor(int colorNumber);
    // Setting the current state again changes nothing.
    void setState(BLOCK_STATE newState);
    BLOCK_STATE getState() const { return state; }
    int getColor() const { return cellColor; }
    int getOriginColor() const { return originColor; }
    void setOriginColor();

    void mark() { isMarked = true; }
    void unMark() { isMarked = false; }
    bool marked() const { return isMarked; }

    void setShowBlockShadow(bool shown);
    eng::Sprite* getShadow() const { return shadow; }
    // The shadow's settle after a drop: it fades in and slides from under the cell.
    void moveShadow();

    // Runs the exit once, `delay` seconds from now; a second call before then replaces the
    // first.
    void eliminate(float delay);
    void eliminateAnimation();
    void eliminateAnimation(const ExitDraws& draws);

    float getElapsed() const { return elapsed; }
    float getVelocityX() const { return velocityX; }
    float getVelocityY() const { return velocityY; }
    float getGravity() const { return gravity; }

    void update(float dt) override;

    // The cell's place in its piece's 5 x 5 matrix, or on the board once placed; the owner keeps
    // them equal to the slot that holds the cell.
    std::int32_t row = 0;
    std::int32_t column = 0;

  private:
    void showFace(const char* frameName);

    BLOCK_STATE state = BLOCK_STATE_NORMAL;
    // The colour number; named apart from the node's tint colour.
    std::int32_t cellColor = 0;
    // Holds the shadow behind the cell, at the cell's centre.
    eng::Node* shadowHolder = nullptr;
    eng::Sprite* shadow = nullptr;
    std::int32_t originColor = 0;
    bool isMarked = false;
    float elapsed = 0;
    float velocityX = 100;
    float velocityY = 1000;
    float gravity = -5000;
};
