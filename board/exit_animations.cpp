// The cells' exit animations, built from the frames the sheets name by colour and frame number.
#include "board/exit_animations.h"

#include <cstdio>
#include <vector>

#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"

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

void registerExitAnimations() {
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_%02d.png", "eliminateAnimation_%d_a", colorNumber);
    }
    for (int colorNumber = 1; colorNumber <= COLOR_COUNT; ++colorNumber) {
        registerExitAnimation("ani_cube_%d_b_%02d.png", "eliminateAnimation_%d_b", colorNumber);
    }
}
