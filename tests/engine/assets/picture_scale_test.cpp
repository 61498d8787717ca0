#include "engine/assets/picture_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng {
namespace {

TEST(PictureScale, IsTheOutputsPixelsPerUnitBelowOneAndOneOtherwise) {
    const struct {
        float pixelsPerUnit;
        float scale;
    } cases[] = {{0.5f, 0.5f}, {0.999f, 0.999f}, {1, 1}, {3, 1}, {0, 1}, {-2, 1}, {NAN, 1}};
    for (const auto& row : cases) {
        EXPECT_EQ(pictureScaleFor(row.pixelsPerUnit), row.scale) << row.pixelsPerUnit;
    }
    EXPECT_EQ(scaledSide(984, 0.5f), 492);
    EXPECT_EQ(scaledSide(85, 0.5f), 43) << "rounded";
    EXPECT_EQ(scaledSide(1, 0.01f), 1) << "never empty";
}

// One row of red values, shrunk along it; the other channels are copied alike.
TEST(ShrinkRgba, AveragesTheOldTexelsEachNewOneCovers) {
    const struct {
        const char* name;
        std::vector<int> reds;
        std::vector<int> shrunk;
    } cases[] = {
        {"halved", {0, 100, 200, 250}, {50, 225}},
        {"two thirds: a middle texel shared", {0, 90, 180}, {30, 150}},
        {"to one texel", {10, 20, 30, 40, 50}, {30}},
        {"the same size", {7, 9}, {7, 9}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint8_t> pixels;
        for (int red : row.reds) {
            pixels.insert(pixels.end(), {std::uint8_t(red), 1, 2, 255});
        }
        const int width = int(row.reds.size());
        const int toWidth = int(row.shrunk.size());
        const std::vector<std::uint8_t> shrunk =
            shrinkRgba(pixels.data(), width, 1, std::size_t(width) * 4, toWidth, 1);
        ASSERT_EQ(shrunk.size(), row.shrunk.size() * 4);
        for (std::size_t i = 0; i < row.shrunk.size(); ++i) {
            EXPECT_EQ(shrunk[i * 4], row.shrunk[i]) << "texel " << i;
            EXPECT_EQ(shrunk[i * 4 + 1], 1);
            EXPECT_EQ(shrunk[i * 4 + 2], 2);
            EXPECT_EQ(shrunk[i * 4 + 3], 255);
        }
    }
}

// Rows a pitch apart, with bytes between them that are no texels, shrunk in both directions;
// a transparent texel weighs in with its colour, as a linear filter mixes it.
TEST(ShrinkRgba, ReadsRowsAPitchApartAndShrinksDownTheColumnsToo) {
    const std::vector<std::uint8_t> pixels = {
        200, 0, 0, 255, 100, 0, 0, 255, 99, 99,  //
        0,   0, 0, 0,   100, 0, 0, 255, 99, 99,
    };
    const std::vector<std::uint8_t> shrunk = shrinkRgba(pixels.data(), 2, 2, 10, 1, 1);
    EXPECT_EQ(shrunk, (std::vector<std::uint8_t>{100, 0, 0, 191}));
    EXPECT_TRUE(shrinkRgba(pixels.data(), 2, 2, 10, 3, 1).empty()) << "never enlarged";
}

}  // namespace
}  // namespace eng
