// A sprite: one quad of its frame, or of its colour when it has none.
#include "engine/scene/sprite.h"

#include "engine/core/log.h"
#include "engine/scene/draw_list.h"

namespace eng {

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    // The default anchor is set first; a null frame is then no failure, and init still returns
    // true.
    if (!Sprite::init()) {
        return false;
    }
    if (!frame) {
        logLine("sprite: no frame given; it shows a solid rectangle");
    }
    setSpriteFrame(frame);
    return true;
}

Sprite::~Sprite() {
    if (frame_) {
        frame_->release();
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The new frame is retained before the old one is released, so setting the current frame again
    // cannot destroy it in between.
    if (frame) {
        frame->retain();
    }
    if (frame_) {
        frame_->release();
    }
    frame_ = frame;
    // Removing the frame keeps the last content size, so the solid rectangle takes up the same
    // area.
    if (frame_) {
        setContentSize(frame_->size());
    }
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld) {
    const Size size = contentSize();
    const unsigned char alpha = displayedOpacity();
    if (size.width == 0 || size.height == 0 || alpha == 0) {
        return;
    }
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    Rect uv(0, 0, 1, 1);
    if (texture) {
        const Rect& r = frame_->rect();
        const float w = float(texture->width());
        const float h = float(texture->height());
        // Pixels become fractions of the texture: x 64 and width 32 on a texture 256 wide give
        // 0.25 and 0.125.
        uv = Rect(r.origin.x / w, r.origin.y / h, r.size.width / w, r.size.height / h);
    }
    // Mirrors by reading the same range backwards: 0.25 with width 0.125 becomes 0.375 with width
    // -0.125. The quad itself does not move.
    if (flippedX_) {
        uv.origin.x += uv.size.width;
        uv.size.width = -uv.size.width;
    }
    if (flippedY_) {
        uv.origin.y += uv.size.height;
        uv.size.height = -uv.size.height;
    }
    const Color3B color = displayedColor();
    list.add(quadForRect(toWorld, Rect(0, 0, size.width, size.height), texture, uv,
                         Color4B{color.r, color.g, color.b, alpha}));
}

}  // namespace eng
