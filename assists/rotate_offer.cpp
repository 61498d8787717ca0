// The rotation offer's hand and its tapping.
#include "assists/rotate_offer.h"

#include "engine/actions/action_factories.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"

namespace {

// The hand is placed, scaled and tilted about this point near a corner of its picture, so the
// point stays put during a press.
constexpr eng::Vec2 HAND_ANCHOR{0.1f, 0.9f};
constexpr float HAND_SCALE = 0.6f;
constexpr float PRESSED_SCALE = 0.5f;
constexpr float PRESSED_ANGLE = 6;
constexpr int HAND_DRAWING_ORDER = 15000;

// One press of the button: down and tilted, held, back up.
eng::Action* press() {
    // A press takes 0.2 + 0.4 + 0.2 = 0.8 seconds and ends at the hand's resting scale and angle,
    // ready for the next.
    return eng::sequence({
        eng::spawn({eng::scaleTo(0.2f, PRESSED_SCALE), eng::rotateTo(0.2f, PRESSED_ANGLE)}),
        eng::delay(0.4f),
        eng::spawn({eng::scaleTo(0.2f, HAND_SCALE), eng::rotateTo(0.2f, 0)}),
    });
}

eng::Action* tapLoop() {
    // One round lasts 0.8 + 0.8 + 0.5 + 2 = 4.1 seconds; the instant fade-in undoes the last
    // round's fade-out.
    return eng::repeatForever(eng::sequence({
        eng::fadeIn(0),
        press(),
        press(),
        eng::fadeOut(0.5f),
        eng::delay(2),
    }));
}

}  // namespace

void RotateOffer::remove() {
    if (eng::Node* hand = layer_.getChildByTag(HAND_TAG)) {
        hand->removeFromParent();
    }
}

void RotateOffer::offer(eng::Vec2 from, const eng::Node* panel) {
    eng::logLine("GameScene: a quarter turn would let the stuck piece fit; offering rotation");
    // Clearing first keeps to one hand, as remove takes away a single child by tag.
    remove();
    eng::Sprite* hand = eng::Sprite::create();
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().find("hand.png")) {
        hand->setSpriteFrame(frame);
    }
    hand->setOpacity(0);
    hand->setAnchorPoint(HAND_ANCHOR);
    hand->setPosition(layer_.convertToNodeSpace(from));
    hand->setTag(HAND_TAG);
    hand->setScale(HAND_SCALE);
    layer_.addChild(hand, HAND_DRAWING_ORDER);

    // Without the panel the hand has nowhere to go, and taps where it appeared.
    const eng::Vec2 target =
        panel ? layer_.convertToNodeSpace(panel->worldPosition()) : hand->position();
    // The slide ends at 0.2 + 0.6 = 0.8 seconds, after the fade-in; only then does the callback
    // start the endless tapping as an action of its own.
    hand->runAction(eng::spawn({
        eng::fadeIn(0.5f),
        eng::sequence({
            eng::delay(0.2f),
            eng::moveTo(0.6f, target),
            eng::callFunc([hand] { hand->runAction(tapLoop()); }),
        }),
    }));
}
