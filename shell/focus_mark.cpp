#include "shell/focus_mark.h"

#include "engine/scene/sprite.h"

namespace {

constexpr eng::Color3B OUTER_COLOUR{24, 30, 64};
constexpr eng::Color3B INNER_COLOUR{255, 214, 90};
// Above whatever else the marked node shows.
constexpr int MARK_DRAWING_ORDER = 1000;

eng::Node* bar(eng::Node* parent, eng::Color3B colour) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setColor(colour);
    parent->addChild(sprite);
    return sprite;
}

// The four sides of the band of width `w` just outside `r`.
void placeBars(eng::Node* const (&bars)[4], eng::Rect r, float w) {
    const eng::Rect sides[4] = {
        eng::Rect(r.minX() - w, r.maxY(), r.size.width + 2 * w, w),
        eng::Rect(r.minX() - w, r.minY() - w, r.size.width + 2 * w, w),
        eng::Rect(r.minX() - w, r.minY(), w, r.size.height),
        eng::Rect(r.maxX(), r.minY(), w, r.size.height),
    };
    for (int i = 0; i < 4; ++i) {
        bars[i]->setPosition(sides[i].origin);
        bars[i]->setContentSize(sides[i].size);
    }
}

}  // namespace

bool FocusMark::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(eng::Vec2(0, 0));
    // The bars take the opacity handed down to the mark, so that it fades out with its popup.
    setCascadeOpacityEnabled(true);
    // Every light bar after every dark one, so that no dark bar covers a light corner.
    for (eng::Node*& side : outer_) {
        side = bar(this, OUTER_COLOUR);
    }
    for (eng::Node*& side : inner_) {
        side = bar(this, INNER_COLOUR);
    }
    return true;
}

void FocusMark::frame(eng::Node* owner, eng::Rect rect, float band) {
    if (parent() != owner) {
        retain();
        hide();
        owner->addChild(this, MARK_DRAWING_ORDER);
        release();
    }
    // The light band lies inside the dark one, so a light button and a dark board both show
    // an edge.
    placeBars(outer_, rect, band);
    const float inset = band / 3;
    placeBars(inner_,
              eng::Rect(rect.minX() - inset, rect.minY() - inset, rect.size.width + 2 * inset,
                        rect.size.height + 2 * inset),
              band / 3);
}

void FocusMark::hide() {
    if (parent()) {
        removeFromParent();
    }
}
