// A clean engine for each test of pieces and cells: the director reset, the resource root on the
// project's resources, the cells' sheets loaded and the random engine seeded.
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

// The sheets of the cells' faces, their two exit turns and the praise pictures.
inline void loadCellArt() {
    eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::shared();
    for (const char* sheet :
         {"res/csb/cube.plist", "res/csb/fx.plist", "res/csb/cube_2.plist", "res/csb/main.plist"}) {
        ASSERT_TRUE(frames.addSpriteSheet(sheet)) << sheet;
    }
}

class EngineTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t SEED = 20261222;

    void SetUp() override {
        eng::Director::shared().reset();
        loadCellArt();
        eng::reseedRandom(SEED);
    }
    void TearDown() override { eng::Director::shared().reset(); }
};

}  // namespace testing_support
