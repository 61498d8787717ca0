/*
 * Plays a sound, then loads a layout with its timeline, places it in the scene and lets the end of
 * the animation remove it.
 */
#include "results/new_best_celebration.h"

#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/node.h"
#include "platform/sound_manager.h"
#include "results/new_record_popup.h"

namespace {

constexpr const char* CELEBRATION_LAYOUT = "res/csb/widget/new_record.csb";

}  // namespace

void playNewBestCelebration(eng::Node* scene, const eng::Node* boardCenter) {
    // Played before the loading, so it is heard even when the layout or timeline is missing.
    SoundManager::getInstance().playEffect("res/sound/highscore.mp3");
    eng::Node* celebration = eng::loadLayout(CELEBRATION_LAYOUT);
    eng::Timeline* timeline = eng::loadTimeline(CELEBRATION_LAYOUT);
    if (!celebration || !timeline) {
        return;
    }
    celebration->runAction(timeline);
    if (boardCenter) {
        // A node's position is relative to its parent, so the world position is converted into the
        // scene's space first.
        celebration->setPosition(scene->convertToNodeSpace(boardCenter->worldPosition()));
    }
    // As high as the popups: it celebrates over the board and the score popups.
    scene->addChild(celebration, NewRecordPopup::DRAWING_ORDER);
    timeline->setAnimationEndCallback("all", [celebration] { celebration->removeFromParent(); });
    timeline->play("all", false);
}
