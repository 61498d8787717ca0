// The result popup of a round that ended below the best: built once, hidden, over the main
// layout, with its play-again, share and rate buttons.
#include "board/game_scene.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/ui/on_release.h"
#include "platform/host_bridge.h"
#include "shell/sound_manager.h"

namespace {

constexpr const char* RESULT_LAYOUT = "res/csb/popup_result.csb";

}  // namespace

void GameScene::initResultPopup() {
    if (resultPopup || !rootNode) {
        return;
    }
    eng::Node* popup = eng::loadLayout(RESULT_LAYOUT);
    if (!popup) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    rootNode->addChild(popup);
    popup->setVisible(false);
    resultPopup = popup;
    resultTimeline = eng::loadTimeline(RESULT_LAYOUT);
    if (resultTimeline) {
        popup->runAction(resultTimeline);
        resultTimeline->showFrame(0);
        resultTimeline->setAnimationEndCallback("out", [this] {
            resultPopup->setVisible(false);
            tryAgainPending = false;
        });
    }
    resultScoreLabel = findNode(popup, "lb_score");
    resultBestLabel = findNode(popup, "lb_best");

    eng::onRelease(popup, "btn_try_again", [this] {
        eng::logLine("btn_play_over");
        if (tryAgainPending) {
            return;
        }
        tryAgainPending = true;
        SoundManager& sound = SoundManager::getInstance();
        sound.playEffect("res/sound/btn_pause.mp3");
        round_.setLoadSavedGame(false);
        restart();
        if (resultTimeline) {
            resultTimeline->play("out", false);
        } else {
            resultPopup->setVisible(false);
            tryAgainPending = false;
        }
        sound.playEffect("res/sound/layer_out.mp3");
    });
    eng::onRelease(popup, "btn_share", [this] {
        eng::logLine("btn_share");
        share(scoring_.highScore());
    });
    eng::onRelease(popup, "btn__collect", [] {
        eng::logLine("btn_rate");
        rate();
    });
}
