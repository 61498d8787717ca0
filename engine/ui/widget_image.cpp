/*
 * Holds one counted reference to a sprite frame and turns it into textured quads: loading resolves
 * a name through the shared frame cache and passes the result to setFrame, which swaps the
 * reference, and drawing only reads the frame's texture and rectangle.
 */
#include "engine/ui/widget_image.h"

#include <algorithm>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"

namespace eng {

WidgetImage::~WidgetImage() {
    if (frame_) {
        frame_->release();
    }
}

bool WidgetImage::load(const std::string& name) {
    SpriteFrame* frame = nullptr;
    if (!name.empty()) {
        SpriteFrameCache& cache = SpriteFrameCache::shared();
        // Asking `find` for a file name would log a miss, so the name is checked first.
        frame = cache.contains(name) ? cache.find(name) : cache.frameForImage(name);
        if (!frame) {
            logf("widget image \"%s\" is neither a sprite frame nor an image", name.c_str());
        }
    }
    // setFrame clears the name, so the name is stored after it. A name that was not found is
    // stored too, with no frame beside it.
    setFrame(frame);
    name_ = name;
    return frame_ != nullptr;
}

void WidgetImage::setFrame(SpriteFrame* frame) {
    // The new frame is retained before the old one is released, so setting the frame already held
    // cannot drop its last reference.
    if (frame) {
        frame->retain();
    }
    if (frame_) {
        frame_->release();
    }
    frame_ = frame;
    name_.clear();
}

Size WidgetImage::size() const {
    return frame_ ? frame_->size() : Size();
}

void WidgetImage::draw(DrawList& list, const AffineTransform& toWorld, const Rect& localRect,
                       Color4B color, float share) const {
    share = std::clamp(share, 0.0f, 1.0f);
    if (!frame_ || color.a == 0 || share == 0 || localRect.size.width == 0 ||
        localRect.size.height == 0) {
        return;
    }
    Texture* texture = frame_->texture();
    float textureWidth = float(texture->width());
    float textureHeight = float(texture->height());
    const Rect& rect = frame_->rect();
    // Texture coordinates are fractions of the whole texture. A frame 100 wide at x 200 in a
    // texture 400 wide starts at 0.5 and spans 0.25, or 0.125 at a share of 0.5. The rectangle
    // below is cut by the same share, so the picture is cropped and not squeezed.
    Rect uv(rect.origin.x / textureWidth, rect.origin.y / textureHeight,
            rect.size.width / textureWidth * share, rect.size.height / textureHeight);
    Rect shown(localRect.origin, Size(localRect.size.width * share, localRect.size.height));
    list.add(quadForRect(toWorld, shown, texture, uv, color));
}

Color4B displayedColor4B(const Node& node) {
    Color3B color = node.displayedColor();
    return {color.r, color.g, color.b, node.displayedOpacity()};
}

}  // namespace eng
