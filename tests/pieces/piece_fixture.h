// A clean engine for each test of pieces and cells: the director reset, the resource root on the
// project's resources, the placeholder sheets loaded and the random engine seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/random.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"

namespace testing_support {

inline constexpr float FRAME = 1.0f / 60;

inline void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        eng::Director::shared().frame(FRAME);
    }
}

// Whole frames of 1/60 s, as many as fit in `seconds` (rounded).
inline void runSeconds(float seconds) {
    runFrames(int(seconds * 60 + 0.5f));
}

inline void loadPlaceholderArt() {
    eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::shared();
    frames.addSpriteSheet("res/csb/cube.plist");
    frames.addSpriteSheet("res/csb/fx.plist");
    frames.addSpriteSheet("res/csb/main.plist");
}

class EngineTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t SEED = 20261222;

    void SetUp() override {
        eng::Director::shared().reset();
        loadPlaceholderArt();
        eng::reseedRandom(SEED);
    }
    void TearDown() override { eng::Director::shared().reset(); }
};

}  // namespace testing_support
