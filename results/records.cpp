// How the game screen presents its scores: the running score label that climbs after each gain,
// the celebration of a new best, and the result or new-record popup at the end of a round.
#include <string>

#include "board/game_scene.h"
#include "board/label_text.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/ui/bitmap_label.h"
#include "engine/ui/button.h"
#include "platform/host_bridge.h"
#include "results/score_scroller.h"
#include "results/score_tick.h"
#include "shell/sound_manager.h"

namespace {

constexpr const char* TICKER_KEY = "scrollScore";
constexpr float TICK_INTERVAL = 0.05f;
constexpr const char* CELEBRATION_LAYOUT = "res/csb/widget/new_record.csb";
constexpr const char* NEW_RECORD_LAYOUT = "res/csb/popup_result_new_record.csb";
// Above the board and the feedback popups.
constexpr int POPUP_DRAWING_ORDER = 16000;
constexpr float COUNT_UP_SECONDS = 0.5f;

// A count from 0 to `to` on a label of the popup, added to the popup so that it goes with it.
void countUp(eng::Node* popup, eng::Node* label, int to) {
    ScoreScroller* scroller = ScoreScroller::create();
    scroller->setTarget(dynamic_cast<eng::BitmapLabel*>(label), 0, to, COUNT_UP_SECONDS);
    popup->addChild(scroller);
}

}  // namespace

void GameScene::scrollScore(float) {
    const ScoreTick tick = nextScoreTick(scoring_.lastScore(), scoring_.score());
    scoring_.setLastScore(tick.displayed);
    setLabelText(scoreLabel, std::to_string(scoring_.lastScore()));
    if (tick.finished) {
        unschedule(TICKER_KEY);
    }
}

void GameScene::gunFen() {
    unschedule(TICKER_KEY);
    schedule([this](float dt) { scrollScore(dt); }, TICK_INTERVAL, TICKER_KEY);
}

void GameScene::reachHighScore() {
    SoundManager::getInstance().playEffect("res/sound/highscore.mp3");
    eng::Node* celebration = eng::loadLayout(CELEBRATION_LAYOUT);
    eng::Timeline* timeline = eng::loadTimeline(CELEBRATION_LAYOUT);
    if (!celebration || !timeline) {
        return;
    }
    celebration->runAction(timeline);
    if (boardCenter) {
        celebration->setPosition(convertToNodeSpace(boardCenter->worldPosition()));
    }
    addChild(celebration, POPUP_DRAWING_ORDER);
    timeline->setAnimationEndCallback("all", [celebration] { celebration->removeFromParent(); });
    timeline->play("all", false);
}

void GameScene::showGameOver() {
    eng::logf("GameScene: the round is over with %d points (best %d)", scoring_.score(),
              scoring_.highScore());
    setLabelText(resultScoreLabel, std::to_string(scoring_.score()));
    setLabelText(resultBestLabel, std::to_string(scoring_.highScore()));
    SoundManager& sound = SoundManager::getInstance();
    sound.playEffect("res/sound/sfx_1_minute.mp3");
    sound.playEffect("res/sound/layer_in.mp3");
    // The round's end has raised the best to a score that reached it, so only a lower score
    // gets the plain result.
    if (scoring_.score() >= scoring_.highScore()) {
        showWin();
    } else if (resultPopup) {
        countUp(resultPopup, resultScoreLabel, scoring_.score());
        resultPopup->setVisible(true);
        if (resultTimeline) {
            resultTimeline->play("in", false);
        }
    }
    showGameOverAd();
}

void GameScene::showWin() {
    eng::Node* popup = eng::loadLayout(NEW_RECORD_LAYOUT);
    eng::Timeline* timeline = eng::loadTimeline(NEW_RECORD_LAYOUT);
    if (!popup || !timeline) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    popup->runAction(timeline);
    addChild(popup, POPUP_DRAWING_ORDER);
    newRecordPopup = popup;
    timeline->setAnimationEndCallback("out", [this, popup] {
        if (newRecordPopup == popup) {
            newRecordPopup = nullptr;
        }
        popup->removeFromParent();
    });

    if (auto* again = dynamic_cast<eng::Button*>(findNode(popup, "btn_try_again"))) {
        // One round per popup: the button takes no more touches while the popup fades out.
        again->addClickListener([this, timeline](eng::Button* button) {
            button->setTouchEnabled(false);
            SoundManager::getInstance().playEffect("res/sound/layer_out.mp3");
            timeline->play("out", false);
            round_.setLoadSavedGame(false);
            restart();
        });
    }
    timeline->play("in", false);

    eng::Node* best = findNode(popup, "lb_best");
    setLabelText(best, std::to_string(scoring_.highScore()));
    countUp(popup, best, scoring_.score());
}
