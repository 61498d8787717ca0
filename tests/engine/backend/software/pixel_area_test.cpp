#include "engine/backend/software/pixel_area.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/backend/software/picture.h"

// Beside SDL_Rect, where the test macros look for them.
static std::ostream& operator<<(std::ostream& out, const SDL_Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

static bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_RectEquals(&a, &b);
}

namespace eng {
namespace {

constexpr SDL_Rect BOUNDS{0, 0, 200, 200};

// Partly covered edge pixels count whole, and a pixel more on each side.
TEST(PixelBounds, HoldEveryPixelTouchedAndOneMore) {
    struct Case {
        const char* name;
        Rect world;
        AffineTransform worldToPixel;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {"whole pixels", Rect(10, 20, 30, 40), AffineTransform::identity(), {9, 19, 32, 42}},
        {"parts of pixels", Rect(10.5f, 20.25f, 3, 2), AffineTransform::identity(), {9, 19, 6, 5}},
        {"halved and moved",
         Rect(10, 20, 30, 40),
         AffineTransform{0.5f, 0, 0, 0.5f, 100, 0},
         {104, 9, 17, 22}},
        // y grows downwards in pixels.
        {"flipped", Rect(0, 0, 10, 10), AffineTransform{1, 0, 0, -1, 0, 100}, {-1, 89, 12, 12}},
        {"far off",
         Rect(-1e20f, 0, 1e20f, 1),
         AffineTransform::identity(),
         {-100000001, -1, 100000002, 3}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(pixelBounds(row.world, row.worldToPixel), row.expected) << row.name;
        const DrawQuad quad = testing::quadOver(row.world, {0, 0, 0, 255});
        EXPECT_EQ(pixelBounds(quad, row.worldToPixel), row.expected) << row.name << ", as a quad";
    }
}

TEST(PixelArea, KeepsInsideItsBounds) {
    PixelArea area;
    area.add({-50, -50, 400, 400}, BOUNDS);
    area.add({300, 300, 10, 10}, BOUNDS);
    ASSERT_EQ(area.rects().size(), 1u);
    EXPECT_EQ(area.rects()[0], BOUNDS);
    EXPECT_EQ(area.pixelCount(), 200 * 200);
}

// Translucent fills are mixed in once per rectangle, so rectangles that meet must become one;
// a joined box that reaches a third rectangle takes it in too.
TEST(PixelArea, JoinsWhatMeetsSoNoPixelIsHeldTwice) {
    PixelArea area;
    area.add({0, 0, 10, 10}, BOUNDS);
    area.add({30, 0, 10, 10}, BOUNDS);
    area.add({100, 100, 10, 10}, BOUNDS);
    EXPECT_EQ(area.rects().size(), 3u);
    EXPECT_EQ(area.pixelCount(), 300);
    area.add({5, 5, 30, 2}, BOUNDS);
    ASSERT_EQ(area.rects().size(), 2u);
    EXPECT_EQ(area.rects()[0], (SDL_Rect{100, 100, 10, 10}));
    EXPECT_EQ(area.rects()[1], (SDL_Rect{0, 0, 40, 10}));
    // Touching edges share no pixel and stay apart.
    area.add({110, 100, 5, 5}, BOUNDS);
    EXPECT_EQ(area.rects().size(), 3u);
}

}  // namespace
}  // namespace eng
