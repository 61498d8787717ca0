/*
 * Loads the popups for points, combo and praise once, then replays them as gains come in. build
 * must run first: it fills the node and timeline pointers that reset and the show methods share.
 * Each show method sets its text or pictures before starting its timeline from frame 0. Only the
 * points popup is hidden again here, by reset, which also renews its timeline pointer.
 */
#include "board/score_popups.h"

#include <algorithm>
#include <string>

#include "board/kept_timeline.h"
#include "board/label_text.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/scene/sprite.h"
#include "pieces/u_block.h"

namespace {

constexpr const char* GAIN_LAYOUT = "res/csb/widget/ani_score.csb";
// A cleanup may stop the points popup's timeline; its tag finds the live one.
constexpr int GAIN_TIMELINE_TAG = 6302;
// The popups tell the player what a clear earned: they stay in front of the cells flying off
// the board.
constexpr int EFFECT_DRAWING_ORDER =
    UBlock::EXIT_DRAWING_ORDER + UBlock::EXIT_DRAWING_ORDER_RISE + 1;

// One popup as build sets it up. The two member pointers name the fields that receive the loaded
// tree and its timeline, so one loop serves all the popups.
struct EffectWidget {
    const char* file;
    eng::Vec2 offset;
    bool visibleAtStart;
    eng::Node* ScorePopups::*node;
    eng::Timeline* ScorePopups::*timeline;
};

// A missing sprite or an unknown frame leaves the current picture as it is.
void showFrameOnSprite(eng::Node* root, std::string_view spriteName, std::string_view frame) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(eng::findNode(root, spriteName))) {
        if (eng::SpriteFrame* found = eng::SpriteFrameCache::shared().find(frame)) {
            sprite->setSpriteFrame(found);
        }
    }
}

void playFromStart(eng::Timeline* timeline, int lastFrame) {
    if (timeline) {
        timeline->playFrames(0, lastFrame, false);
    }
}

}  // namespace

// The table names private members, so it is built where they can be named.
void ScorePopups::build(eng::Node* scene) {
    // The combo tree starts visible because showCombo only sets its text and plays it, while the
    // other two are made visible when shown.
    const EffectWidget widgets[] = {
        {"res/csb/widget/ani_pan_good.csb",
         {0, 200},
         false,
         &ScorePopups::praise_,
         &ScorePopups::praiseTimeline_},
        {GAIN_LAYOUT, {0, 0}, false, &ScorePopups::gain_, &ScorePopups::gainTimeline_},
        {"res/csb/widget/ani_combo.csb",
         {0, 250},
         true,
         &ScorePopups::combo_,
         &ScorePopups::comboTimeline_},
    };
    const eng::View& view = eng::Director::shared().view();
    const eng::Vec2 centre = view.visibleOrigin() + eng::Vec2(view.visibleSize().width * 0.5f,
                                                              view.visibleSize().height * 0.5f);
    for (const EffectWidget& widget : widgets) {
        eng::Node* tree = eng::loadLayout(widget.file);
        // A layout that fails to load is skipped with its pointers unset, and the rest are still
        // built.
        if (!tree) {
            continue;
        }
        tree->setPosition(centre + widget.offset);
        scene->addChild(tree, EFFECT_DRAWING_ORDER);
        tree->setVisible(widget.visibleAtStart);
        this->*widget.node = tree;
        if (eng::Timeline* timeline = eng::loadTimeline(widget.file)) {
            tree->runAction(timeline);
            timeline->showFrame(0);
            this->*widget.timeline = timeline;
        }
    }
    if (gainTimeline_) {
        gainTimeline_->setTag(GAIN_TIMELINE_TAG);
    }
}

void ScorePopups::reset() {
    if (gain_) {
        gain_->setVisible(false);
    }
    // The pointer held here may be stale after a cleanup, so the result must replace it before any
    // use.
    gainTimeline_ = keepTimeline(gain_, gainTimeline_, GAIN_TIMELINE_TAG, GAIN_LAYOUT);
    if (gainTimeline_) {
        gainTimeline_->showFrame(0);
    }
}

void ScorePopups::showCombo(int combo) {
    setLabelText(eng::findNode(combo_, "lb_combo"), std::to_string(combo));
    // The check in playFromStart would come too late here, since data() is read to form the
    // argument.
    if (comboTimeline_) {
        playFromStart(comboTimeline_, comboTimeline_->data().lastFrame());
    }
}

void ScorePopups::showPraise(int lines) {
    // `lines` must be at least 2, or the unsigned index wraps. Two lines give row 0, three give
    // row 1, and counts above PRAISE_ROWS + 1 share the last row, PRAISE_ROWS - 1.
    const std::size_t row = std::size_t(std::min(lines, PRAISE_ROWS + 1) - 2);
    showFrameOnSprite(praise_, "pan_soc_txt", PRAISE_TEXT_FRAMES[row]);
    showFrameOnSprite(praise_, "pan_sco_s", PRAISE_SHADOW_FRAMES[row]);
    if (praise_) {
        praise_->setVisible(true);
    }
    playFromStart(praiseTimeline_, 100);
}

void ScorePopups::showGain(int points) {
    if (gain_) {
        gain_->setVisible(true);
        setLabelText(eng::findNode(gain_, "lb_sco"), "+" + std::to_string(points));
    }
    if (gainTimeline_) {
        playFromStart(gainTimeline_, gainTimeline_->data().lastFrame());
    }
}
