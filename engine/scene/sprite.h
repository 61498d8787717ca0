// A node showing one sprite frame, or, without a frame, a solid rectangle of its colour over its
// content size (placeholder art and coloured panels).
#pragma once

#include "engine/assets/sprite_frame.h"
#include "engine/scene/node.h"

namespace eng {

// Anchored at its centre by default. The quad's colour is the displayed colour, its alpha the
// displayed opacity; a quad with zero area or zero alpha is left out.
class Sprite : public Node {
  public:
    static Sprite* create() { return createObject<Sprite>(); }
    // A null frame is logged and gives a sprite without a frame.
    static Sprite* create(SpriteFrame* frame) { return createObject<Sprite>(frame); }
    bool init() override;
    bool init(SpriteFrame* frame);
    ~Sprite() override;

    // Also sets the content size to the frame's size. Null removes the frame.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* spriteFrame() const { return frame_; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  private:
    SpriteFrame* frame_ = nullptr;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
