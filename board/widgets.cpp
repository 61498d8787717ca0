// The game screen's widgets: built once with the scene (the board's root and centre, the score
// labels, the rotate panel, the result and settings popups, the three feedback animations, the
// pause button and the cells' exit animations) and readied again on every entry of the screen.
#include <cstdio>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "board/kept_timeline.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "platform/host_bridge.h"

namespace {

constexpr const char* MAIN_LAYOUT = "res/csb/MainScene.csb";
constexpr int COLOR_COUNT = 6;
constexpr int EXIT_FRAME_COUNT = 40;
constexpr float EXIT_FRAME_DELAY = 0.025f;

// Puts a node's origin on the world origin.
void moveToWorldOrigin(eng::Node* node) {
    if (node && node->parent()) {
        node->setPosition(node->parent()->convertToNodeSpace(eng::Vec2(0, 0)));
    }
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
    scoreTicker.attach(rootNode);
    initRotateUI();
    resultPopup.build(
        rootNode, [this] { startNewRound(); }, [this] { share(highScore); });

    mainTimeline = eng::loadTimeline(MAIN_LAYOUT);
    if (mainTimeline) {
        mainTimeline->setTag(MAIN_TIMELINE_TAG);
        rootNode->runAction(mainTimeline);
        mainTimeline->playFrames(45, 45, false);
    }
    gameRoot = findNode(this, "game_root");
    moveToWorldOrigin(gameRoot);

    scorePopups.build(this);

    boardCenter = findNode(rootNode, "board_center");
    tutorialCaption.attach(rootNode);
    settingsPopup.attachPauseButton(this, [this] { pause(); });
    settingsPopup.build(
        rootNode, [this] { startNewRound(); }, [this] { inputLocked = false; });
}

void GameScene::resetUI() {
    if (gameRoot) {
        gameRoot->setVisible(true);
    }
    mainTimeline = keepTimeline(rootNode, mainTimeline, MAIN_TIMELINE_TAG, MAIN_LAYOUT);
    if (mainTimeline) {
        mainTimeline->play("in", false);
    }
    scorePopups.reset();
    settingsPopup.resetTimeline();
}

void GameScene::preload() {
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_%02d.png", "eliminateAnimation_%d_a", colorNumber);
    }
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_b_%02d.png", "eliminateAnimation_%d_b", colorNumber);
    }
}
