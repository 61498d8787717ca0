/*
 * Builds one popup and reuses it by toggling its visibility. The expected order is build, then
 * showScores, then open; play-again runs the stored callback and closes the popup. The timeline is
 * optional: without it the popup appears and disappears at once.
 */
#include "results/result_popup.h"

#include <string>
#include <string_view>
#include <utility>

#include "board/label_text.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/ui/on_release.h"
#include "platform/host_bridge.h"
#include "platform/sound_manager.h"
#include "results/score_scroller.h"

namespace {

constexpr const char* RESULT_LAYOUT = "res/csb/popup_result.csb";

}  // namespace

void ResultPopup::build(eng::Node* root, std::function<void()> onPlayAgain,
                        std::function<void()> onShare) {
    // The callbacks are stored only after the layout has loaded. A missing layout leaves popup_
    // null, so a later build tries again and open does nothing.
    if (popup_ || !root) {
        return;
    }
    eng::Node* popup = eng::loadLayout(RESULT_LAYOUT);
    if (!popup) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    root->addChild(popup);
    popup->setVisible(false);
    popup_ = popup;
    timeline_ = eng::loadTimeline(RESULT_LAYOUT);
    if (timeline_) {
        popup->runAction(timeline_);
        timeline_->showFrame(0);
        // Hiding waits for the end of "out" so that the fade stays visible, and the button is
        // armed again only then.
        timeline_->setAnimationEndCallback("out", [this] {
            popup_->setVisible(false);
            playAgainPending_ = false;
        });
    }
    scoreLabel_ = eng::findNode(popup, "lb_score");
    bestLabel_ = eng::findNode(popup, "lb_best");

    onPlayAgain_ = std::move(onPlayAgain);
    onShare_ = std::move(onShare);
    eng::onRelease(popup, "btn_try_again", [this] {
        eng::logLine("btn_play_over");
        if (playAgainPending_) {
            return;
        }
        // Set before the callback runs. Of two quick presses, the first starts the new round and
        // the second returns at the check above, because the flag stays set until "out" ends.
        playAgainPending_ = true;
        SoundManager& sound = SoundManager::getInstance();
        sound.playEffect("res/sound/btn_pause.mp3");
        onPlayAgain_();
        close();
        sound.playEffect("res/sound/layer_out.mp3");
    });
    eng::onRelease(popup, "btn_share", [this] {
        eng::logLine("btn_share");
        onShare_();
    });
    eng::onRelease(popup, "btn__collect", [] {
        eng::logLine("btn_rate");
        rate();
    });
}

void ResultPopup::showScores(int score, int best) {
    setLabelText(scoreLabel_, std::to_string(score));
    setLabelText(bestLabel_, std::to_string(best));
}

void ResultPopup::open(int score) {
    if (!popup_) {
        return;
    }
    // The scroller writes the label only from its first update; until then the label keeps the
    // text from showScores.
    ScoreScroller::countUp(popup_, scoreLabel_, score);
    popup_->setVisible(true);
    if (timeline_) {
        timeline_->play("in", false);
    }
}

// With no timeline no end callback will come, so the popup is hidden and the button armed again
// right here.
void ResultPopup::close() {
    if (timeline_) {
        timeline_->play("out", false);
    } else {
        popup_->setVisible(false);
        playAgainPending_ = false;
    }
}
