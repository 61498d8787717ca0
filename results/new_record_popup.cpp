/*
 * Loads a fresh popup and timeline for each opening and ties the popup's removal to the end of
 * "out", which the play-again button starts. The callbacks capture this object, so it must outlive
 * the popups it opens.
 */
#include "results/new_record_popup.h"

#include <string>
#include <utility>

#include "board/label_text.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/ui/button.h"
#include "platform/sound_manager.h"
#include "results/score_scroller.h"

namespace {

constexpr const char* NEW_RECORD_LAYOUT = "res/csb/popup_result_new_record.csb";

}  // namespace

void NewRecordPopup::open(eng::Node* scene, int score, int best,
                          std::function<void()> onPlayAgain) {
    eng::Node* popup = eng::loadLayout(NEW_RECORD_LAYOUT);
    eng::Timeline* timeline = eng::loadTimeline(NEW_RECORD_LAYOUT);
    // Returning here leaves popup_ and the stored callback as they were.
    if (!popup || !timeline) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    popup->runAction(timeline);
    scene->addChild(popup, DRAWING_ORDER);
    popup_ = popup;
    onPlayAgain_ = std::move(onPlayAgain);
    timeline->setAnimationEndCallback("out", [this, popup] {
        // A newer popup may have opened while this one was fading out; popup_ then points to the
        // newer one and must not be cleared.
        if (popup_ == popup) {
            popup_ = nullptr;
        }
        popup->removeFromParent();
    });

    if (auto* again = dynamic_cast<eng::Button*>(eng::findNode(popup, "btn_try_again"))) {
        // One round per popup: the button takes no more touches while the popup fades out.
        again->addClickListener([this, timeline](eng::Button* button) {
            button->setTouchEnabled(false);
            SoundManager::getInstance().playEffect("res/sound/layer_out.mp3");
            timeline->play("out", false);
            onPlayAgain_();
        });
    }
    timeline->play("in", false);

    eng::Node* bestLabel = eng::findNode(popup, "lb_best");
    setLabelText(bestLabel, std::to_string(best));
    // Counts the best label from 0 to the score. If the label is not a bitmap label the scroller
    // removes itself, and the best set above stays.
    ScoreScroller::countUp(popup, bestLabel, score);
}
