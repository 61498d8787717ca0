/*
 * Finds the caption sprite once, then for each tutorial step puts that step's picture on it and
 * reveals it after a delay. attach has to run before showStep, which does nothing while no sprite
 * is held.
 */
#include "board/tutorial_caption.h"

#include <string>

#include "engine/actions/action_factories.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/scene/find_node.h"
#include "engine/scene/sprite.h"

namespace {

constexpr const char* CARD_NODE = "tutorial_caption";

// The file name carries the enum's numeric value, so renumbering GameState changes which picture a
// step looks up.
std::string cardImage(GameState state) {
    return "res/csb/BG9/tut_" + std::to_string(int(state)) + ".png";
}

bool isTutorialStep(GameState state) {
    return state == STATE_TUTORIAL_1 || state == STATE_TUTORIAL_2 || state == STATE_TUTORIAL_3;
}

}  // namespace

void TutorialCaption::attach(eng::Node* root) {
    card_ = dynamic_cast<eng::Sprite*>(eng::findNode(root, CARD_NODE));
    if (!card_) {
        eng::logf("TutorialCaption: no sprite \"%s\"; the tutorial runs without captions",
                  CARD_NODE);
        return;
    }
    card_->setVisible(false);
}

void TutorialCaption::showStep(GameState state, float delay) {
    if (!card_) {
        return;
    }
    // A reveal still waiting from an earlier call would otherwise bring the card back after this
    // call has hidden it.
    card_->stopAllActions();
    card_->setVisible(false);
    if (!isTutorialStep(state)) {
        return;
    }
    const std::string image = cardImage(state);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().frameForImage(image);
    if (!frame) {
        eng::logf("TutorialCaption: the card %s is missing; step %d shows none", image.c_str(),
                  int(state));
        return;
    }
    card_->setSpriteFrame(frame);
    card_->runAction(eng::sequence({eng::delay(delay), eng::show()}));
}
