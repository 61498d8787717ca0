/*
 * Loads the game screen's main layout and keeps pointers to the parts the screen works with.
 * load() must succeed first, since startTimeline() runs its action on root_ without a check and
 * findBoardCenter() searches below it. holdsTheBoard() makes sense only after placeGameRoot() and
 * findBoardCenter(), and reset() can then be repeated on every entry.
 */
#include "shell/screen_layout.h"

#include "board/board_picture.h"
#include "board/kept_timeline.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"

namespace {

// Screens taller than this (height over width) move the head of the layout down.
constexpr float TALL_SCREEN_RATIO = 1.8888888f;
constexpr float TALL_SCREEN_HEAD_SHIFT = 75;
// A cleanup stops the main timeline; its tag finds the live one on the next entry.
constexpr int MAIN_TIMELINE_TAG = 6301;

}  // namespace

bool ScreenLayout::load(eng::Node* scene) {
    const eng::Size visible = eng::Director::shared().view().visibleSize();
    root_ = eng::loadLayout(MAIN_LAYOUT);
    if (!root_) {
        eng::logf("GameScene: the main layout %s could not be loaded", MAIN_LAYOUT);
        return false;
    }
    scene->addChild(root_);
    if (eng::Timeline* timeline = eng::loadTimeline(MAIN_LAYOUT)) {
        root_->runAction(timeline);
        timeline->playFrames(60, 60, false);
    }
    eng::layOut(root_, visible);
    // The width test guards the division. A view of 1080 by 2340 has the ratio 2.17 and gets the
    // shift; 1080 by 1920, at 1.78, does not.
    if (visible.width > 0 && visible.height / visible.width > TALL_SCREEN_RATIO) {
        if (eng::Node* head = eng::findNode(root_, "Node_head")) {
            head->setPositionY(head->position().y - TALL_SCREEN_HEAD_SHIFT);
        }
    }
    // The board picture's slots lie under the cells: 8 a side, a cell's 108 units apart.
    cutBoardPicture(eng::findNode(root_, "board_frame"), 8, 108);
    return true;
}

void ScreenLayout::placeGameRoot(eng::Node* from) {
    gameRoot_ = eng::findNode(from, "game_root");
    if (gameRoot_ && gameRoot_->parent()) {
        // The world origin expressed in the parent's space cancels the parent's own offset: under
        // an unscaled parent at (50, 120) the game root goes to (-50, -120). The parent must
        // therefore have its final position by now.
        gameRoot_->setPosition(gameRoot_->parent()->convertToNodeSpace(eng::Vec2(0, 0)));
    }
}

void ScreenLayout::startTimeline() {
    timeline_ = eng::loadTimeline(MAIN_LAYOUT);
    if (timeline_) {
        timeline_->setTag(MAIN_TIMELINE_TAG);
        root_->runAction(timeline_);
        timeline_->playFrames(45, 45, false);
    }
}

void ScreenLayout::findBoardCenter() {
    boardCenter_ = eng::findNode(root_, "board_center");
}

bool ScreenLayout::holdsTheBoard() const {
    if (!gameRoot_ || !boardCenter_) {
        eng::logf("GameScene: %s lacks \"game_root\" or \"board_center\"", MAIN_LAYOUT);
        return false;
    }
    return true;
}

void ScreenLayout::reset() {
    if (gameRoot_) {
        gameRoot_->setVisible(true);
    }
    // The stored pointer is replaced before anything is played, because the timeline it names may
    // have been stopped since the last entry.
    timeline_ = keepTimeline(root_, timeline_, MAIN_TIMELINE_TAG, MAIN_LAYOUT);
    if (timeline_) {
        timeline_->play("in", false);
    }
}
