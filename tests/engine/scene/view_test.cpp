// The fit of the design resolution to frames of other shapes, and frame pixels to world points.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/view.h"

namespace eng {
namespace {

// Width to height is about 0.583. The frames in these tests lie on both sides of that, 0.5625 and
// 0.75, and one has exactly this shape at half the size.
constexpr Size DESIGN{984, 1688};

// The policy names the side that keeps its design length, and that side sets the scale. For 1080 ×
// 1920 at fixed width the scale is 1080 / 984, about 1.0976, and the visible height is 1920 /
// 1.0976, about 1749.33.
TEST(View, FixedFitsShowTheWorldAreaOfTheFrameShape) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, RESOLUTION_POLICY_FIXED_WIDTH, {984, 1749.333f}, 1080.0f / 984},
        {{1536, 2048}, RESOLUTION_POLICY_FIXED_HEIGHT, {1266, 1688}, 2048.0f / 1688},
        {{1536, 2048}, RESOLUTION_POLICY_FIXED_WIDTH, {984, 1312}, 1536.0f / 984},
        {{1080, 1920}, RESOLUTION_POLICY_FIXED_HEIGHT, {949.5f, 1688}, 1920.0f / 1688},
        {{492, 844}, RESOLUTION_POLICY_FIXED_WIDTH, {984, 1688}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        View view;
        view.setFrameSize(c.frame);
        view.setDesignResolution(DESIGN, c.policy);
        EXPECT_NEAR(view.visibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(view.visibleSize().height, c.visible.height, 0.01);
        EXPECT_NEAR(view.scale(), c.scale, 1e-5);
        // The origin stays at zero whether the free side comes out longer than the design, as
        // 1749.33 does, or shorter, as 1312 does.
        EXPECT_EQ(view.visibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(view.designResolution(), DESIGN);
    }
}

// Pixel (108, 1810) is 110 pixels above the bottom edge; divided by the scale of 1080 / 984 this
// gives (98.4, 100.222).
TEST(View, FramePixelsAndWorldPointsRoundTrip) {
    View view;
    view.setFrameSize({1080, 1920});
    view.setDesignResolution(DESIGN, RESOLUTION_POLICY_FIXED_WIDTH);
    const float top = view.visibleSize().height;
    struct Case {
        Vec2 pixel;
        Vec2 world;
    };
    // Frame y grows downwards from the top-left; world y grows upwards from the bottom-left.
    const Case cases[] = {{{0, 1920}, {0, 0}},
                          {{0, 0}, {0, top}},
                          {{1080, 1920}, {984, 0}},
                          {{540, 960}, {492, top / 2}},
                          {{108, 1810}, {98.4f, 100.222f}}};
    for (const Case& c : cases) {
        const Vec2 world = view.frameToWorld(c.pixel);
        EXPECT_NEAR(world.x, c.world.x, 0.01);
        EXPECT_NEAR(world.y, c.world.y, 0.01);
        const Vec2 back = view.worldToFrame(world);
        EXPECT_NEAR(back.x, c.pixel.x, 0.01);
        EXPECT_NEAR(back.y, c.pixel.y, 0.01);
    }
}

TEST(View, WithoutADesignResolutionAWorldUnitIsAPixel) {
    View view;
    view.setFrameSize({300, 500});
    EXPECT_EQ(view.visibleSize(), Size(300, 500));
    // The pixel is on the top row, so even at a scale of one its y becomes the full frame height.
    EXPECT_EQ(view.frameToWorld({10, 0}), Vec2(10, 500));
}

TEST(View, BadSizesAndFactorsAreLoggedAndIgnored) {
    View view;
    view.setFrameSize({1080, 1920});
    view.setDesignResolution(DESIGN, RESOLUTION_POLICY_FIXED_WIDTH);
    LogCapture log;
    view.setFrameSize({0, 100});
    view.setDesignResolution({-5, 10}, RESOLUTION_POLICY_FIXED_HEIGHT);
    view.setContentScaleFactor(0);
    // One line for each refused call. A refusal is complete: the bad design size came with the
    // fixed-height policy, and the fixed-width policy is still in force below.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(view.frameSize(), Size(1080, 1920));
    EXPECT_EQ(view.designResolution(), DESIGN);
    EXPECT_EQ(view.resolutionPolicy(), RESOLUTION_POLICY_FIXED_WIDTH);
    EXPECT_EQ(view.contentScaleFactor(), 1);
}

}  // namespace
}  // namespace eng
