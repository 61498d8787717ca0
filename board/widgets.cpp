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
#include "platform/host_bridge.h"

namespace {

constexpr int COLOR_COUNT = 6;
constexpr int EXIT_FRAME_COUNT = 40;
constexpr float EXIT_FRAME_DELAY = 0.025f;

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
    layout_.placeGameRoot(layout_.root());
    scoreTicker_.attach(layout_.root());
    initRotateUI();
    resultPopup_.build(
        layout_.root(), [this] { startNewRound(); }, [this] { share(scoring_.highScore()); });

    layout_.startTimeline();
    layout_.placeGameRoot(this);

    scorePopups_.build(this);

    layout_.findBoardCenter();
    tutorial_.attach(layout_.root());
    settingsPopup_.attachPauseButton(this, [this] { pause(); });
    settingsPopup_.build(
        layout_.root(), [this] { startNewRound(); }, [this] { round_.setInputLocked(false); });
}

void GameScene::resetUI() {
    layout_.reset();
    scorePopups_.reset();
    settingsPopup_.resetTimeline();
}

void GameScene::preload() {
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_%02d.png", "eliminateAnimation_%d_a", colorNumber);
    }
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_b_%02d.png", "eliminateAnimation_%d_b", colorNumber);
    }
}
