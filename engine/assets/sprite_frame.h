// A sprite frame: a rectangle of a texture, in texture pixels with y growing downwards, as sprite
// sheets describe it. A sprite shows one frame at the frame's own size.
#pragma once

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"

namespace eng {

class SpriteFrame : public Ref {
  public:
    ~SpriteFrame() override {
        if (texture_) {
            texture_->release();
        }
    }
    bool init(Texture* texture, Rect rect) {
        if (!texture) {
            return false;
        }
        texture_ = texture;
        texture_->retain();
        rect_ = rect;
        return true;
    }
    static SpriteFrame* create(Texture* texture, Rect rect) {
        return createObject<SpriteFrame>(texture, rect);
    }

    Texture* texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Size size() const { return rect_.size; }

  private:
    Texture* texture_ = nullptr;
    Rect rect_;
};

}  // namespace eng
