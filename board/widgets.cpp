// The game screen's widgets: built once with the scene (the board's root and centre, the score
// labels, the rotate panel, the result and settings popups, the three feedback animations, the
// pause button and the cells' exit animations) and readied again on every entry of the screen.
#include <cstdio>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "pieces/u_block.h"

namespace {

constexpr const char* MAIN_LAYOUT = "res/csb/MainScene.csb";
constexpr const char* SCORE_LAYOUT = "res/csb/widget/ani_score.csb";
// The praise, combo and score popups tell the player what a clear earned: they stay in front of
// the cells flying off the board.
constexpr int EFFECT_DRAWING_ORDER =
    UBlock::EXIT_DRAWING_ORDER + UBlock::EXIT_DRAWING_ORDER_RISE + 1;
constexpr int COLOR_COUNT = 6;
constexpr int EXIT_FRAME_COUNT = 40;
constexpr float EXIT_FRAME_DELAY = 0.025f;

struct EffectWidget {
    const char* file;
    eng::Vec2 offset;
    bool visibleAtStart;
    eng::Node* GameScene::*node;
    eng::Timeline* GameScene::*timeline;
};

constexpr EffectWidget EFFECT_WIDGETS[] = {
    {"res/csb/widget/ani_pan_good.csb",
     {0, 200},
     false,
     &GameScene::praiseAnimation,
     &GameScene::praiseTimeline},
    {SCORE_LAYOUT, {0, 0}, false, &GameScene::scoreAnimation, &GameScene::scoreTimeline},
    {"res/csb/widget/ani_combo.csb",
     {0, 250},
     true,
     &GameScene::comboAnimation,
     &GameScene::comboTimeline},
};

// Puts a node's origin on the world origin.
void moveToWorldOrigin(eng::Node* node) {
    if (node && node->parent()) {
        node->setPosition(node->parent()->convertToNodeSpace(eng::Vec2(0, 0)));
    }
}

// The node's timeline under `tag`. A cleanup stops every action of a node; the next entry then
// runs a new timeline from `file` in its place. A timeline that never loaded is not asked again.
eng::Timeline* keepTimeline(eng::Node* node, eng::Timeline* kept, int tag, const char* file) {
    if (!node || !kept) {
        return kept;
    }
    if (auto* live = dynamic_cast<eng::Timeline*>(node->getActionByTag(tag))) {
        return live;
    }
    eng::Timeline* fresh = eng::loadTimeline(file);
    if (fresh) {
        fresh->setTag(tag);
        node->runAction(fresh);
    }
    return fresh;
}

// The exit animation of one colour and variant: frames named by `format` (colour, frame 1 to 40).
void registerExitAnimation(const char* format, const char* animationFormat, int colorNumber) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::shared();
    std::vector<eng::SpriteFrame*> sequence;
    char name[48];
    for (int frame = 1; frame <= EXIT_FRAME_COUNT; ++frame) {
        std::snprintf(name, sizeof name, format, colorNumber, frame);
        if (!frames.contains(name)) {
            eng::logf("GameScene: the exit frame %s is missing; its animation is left out", name);
            return;
        }
        sequence.push_back(frames.find(name));
    }
    std::snprintf(name, sizeof name, animationFormat, colorNumber);
    if (eng::Animation* animation = eng::Animation::create(std::move(sequence), EXIT_FRAME_DELAY)) {
        eng::AnimationCache::shared().add(name, animation);
    }
}

}  // namespace

void GameScene::initUI() {
    gameRoot = findNode(rootNode, "game_root");
    moveToWorldOrigin(gameRoot);
    scoreLabel = findNode(rootNode, "lb_score");
    bestScoreLabel = findNode(rootNode, "lb_best");
    initRotateUI();
    initResultPopup();

    mainTimeline = eng::loadTimeline(MAIN_LAYOUT);
    if (mainTimeline) {
        mainTimeline->setTag(MAIN_TIMELINE_TAG);
        rootNode->runAction(mainTimeline);
        mainTimeline->playFrames(45, 45, false);
    }
    gameRoot = findNode(this, "game_root");
    moveToWorldOrigin(gameRoot);

    const eng::View& view = eng::Director::shared().view();
    const eng::Vec2 centre = view.visibleOrigin() + eng::Vec2(view.visibleSize().width * 0.5f,
                                                              view.visibleSize().height * 0.5f);
    for (const EffectWidget& widget : EFFECT_WIDGETS) {
        eng::Node* tree = eng::loadLayout(widget.file);
        if (!tree) {
            continue;
        }
        tree->setPosition(centre + widget.offset);
        addChild(tree, EFFECT_DRAWING_ORDER);
        tree->setVisible(widget.visibleAtStart);
        this->*widget.node = tree;
        if (eng::Timeline* timeline = eng::loadTimeline(widget.file)) {
            tree->runAction(timeline);
            timeline->showFrame(0);
            this->*widget.timeline = timeline;
        }
    }

    if (scoreTimeline) {
        scoreTimeline->setTag(SCORE_TIMELINE_TAG);
    }

    boardCenter = findNode(rootNode, "board_center");
    tutorial_.attach(rootNode);
    initPauseButton();
    initSettingsPopup();
}

void GameScene::resetUI() {
    if (gameRoot) {
        gameRoot->setVisible(true);
    }
    mainTimeline = keepTimeline(rootNode, mainTimeline, MAIN_TIMELINE_TAG, MAIN_LAYOUT);
    if (mainTimeline) {
        mainTimeline->play("in", false);
    }
    if (scoreAnimation) {
        scoreAnimation->setVisible(false);
    }
    scoreTimeline = keepTimeline(scoreAnimation, scoreTimeline, SCORE_TIMELINE_TAG, SCORE_LAYOUT);
    if (scoreTimeline) {
        scoreTimeline->showFrame(0);
    }
    resetSettingsTimeline();
}

void GameScene::preload() {
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_%02d.png", "eliminateAnimation_%d_a", colorNumber);
    }
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_b_%02d.png", "eliminateAnimation_%d_b", colorNumber);
    }
}
