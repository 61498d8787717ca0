/*
 * Checks how the pixel size of a text's texture follows from its box, the text's own extent, the
 * font size and the density asked for. A table of cases runs through one parameterised test:
 * oversized text is drawn at a lower density, hopeless or invalid sizes come back as zeros, and
 * the log is checked for one line or for silence. A separate test covers how a long text is named
 * in such a line.
 */
#include "engine/ui/text_raster_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/text_rasterizer.h"

namespace eng {
namespace {

// NaN is neither less than, greater than nor equal to any number, so a simple check for too small
// or too large can let it through. That is why it has rows of its own.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

struct RasterSizeCase {
    // The test's name.
    const char* what;
    Size box;
    // The text's own size, which may exceed the box. It can lower the density even though the
    // texture is sized by the box.
    Size extent;
    float fontSize;
    // The density asked for; `density` below is the one granted.
    float pixelsPerUnit;
    // 0: not drawn.
    float density;
    // The box times the granted density, with part pixels rounded up: 10.2 × 5.5 units at density
    // 1 become 11 × 6.
    int width;
    int height;
    // A fragment of the one line logged, or "" for none.
    const char* logged;
};

class TextRasterSizeCases : public ::testing::TestWithParam<RasterSizeCase> {};

TEST_P(TextRasterSizeCases, KeepsEveryTextureWithinTheLimits) {
    const RasterSizeCase& c = GetParam();
    LogCapture log;
    const TextRasterSize size =
        textRasterSize("名字 Tavolin", c.fontSize, c.box, c.extent, c.pixelsPerUnit);
    EXPECT_FLOAT_EQ(size.pixelsPerUnit, c.density);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    if (*c.logged) {
        // Stops the test before lines()[0] is read from an empty log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("\"名字 Tavolin\""), std::string::npos) << log.lines()[0];
    } else {
        // The message is evaluated just when the expectation fails, and then there is a first line
        // to show.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}

// The sides stop at 4096 pixels: 8192 units fit at density 0.5, and 16384 at 0.25. A square of
// 4096 × 4096 is halved as well, so the total has a limit of its own. In "TheTextsOwnSizeDecides"
// the extent of 16384 forces 0.25, and the 100 × 40 box becomes 25 × 10. The first field of a row
// becomes the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TextRasterSizeCases,
    ::testing::Values(
        RasterSizeCase{"Fits", {100, 40}, {100, 40}, 30, 2, 2, 200, 80, ""},
        RasterSizeCase{"PartPixelsRoundUp", {10.2f, 5.5f}, {10.2f, 5.5f}, 5, 1, 1, 11, 6, ""},
        RasterSizeCase{"TooWideHalfTheDensity",
                       {8192, 40},
                       {8192, 40},
                       30,
                       1,
                       0.5f,
                       4096,
                       20,
                       "is drawn at 0.5 pixels per unit instead of 1"},
        RasterSizeCase{"TooTall", {40, 16384}, {40, 16384}, 30, 2, 0.25f, 10, 4096, "is drawn at"},
        RasterSizeCase{"TooManyPixelsInAll",
                       {4096, 4096},
                       {4096, 4096},
                       100,
                       1,
                       0.5f,
                       2048,
                       2048,
                       "is drawn at"},
        RasterSizeCase{
            "TheTextsOwnSizeDecides", {100, 40}, {16384, 40}, 30, 1, 0.25f, 25, 10, "is drawn at"},
        RasterSizeCase{"AHundredThousandCharacters",
                       {2.4e6f, 36},
                       {2.4e6f, 36},
                       30,
                       3,
                       0,
                       0,
                       0,
                       "is not drawn"},
        RasterSizeCase{"ABoxFarBeyondAnyTexture",
                       {1e30f, 1e30f},
                       {1e30f, 1e30f},
                       30,
                       1,
                       0,
                       0,
                       0,
                       "is not drawn"},
        RasterSizeCase{
            "ABoxWithoutWidthHasNoInkAndNothingToSay", {0, 40}, {0, 40}, 30, 1, 0, 0, 0, ""},
        RasterSizeCase{"ANegativeBox", {-5, 40}, {-5, 40}, 30, 1, 0, 0, 0, "no drawable size"},
        RasterSizeCase{"ABoxThatIsNotANumber",
                       {NOT_A_NUMBER, 40},
                       {NOT_A_NUMBER, 40},
                       30,
                       1,
                       0,
                       0,
                       0,
                       "no drawable size"},
        RasterSizeCase{
            "AnEndlessExtent", {100, 40}, {INFINITE, 40}, 30, 1, 0, 0, 0, "no drawable size"},
        RasterSizeCase{"NoFontSize", {100, 40}, {100, 40}, 0, 1, 0, 0, 0, "no drawable size"},
        RasterSizeCase{"ADensityThatIsNotANumber",
                       {100, 40},
                       {100, 40},
                       30,
                       NOT_A_NUMBER,
                       0,
                       0,
                       0,
                       "no drawable size"}),
    [](const ::testing::TestParamInfo<RasterSizeCase>& info) { return info.param.what; });

TEST(TextForLog, NamesALongTextByItsStartAndLengthWithoutSplittingACharacter) {
    // A short text is quoted whole, without dots or a length.
    EXPECT_EQ(textForLog("短 text"), "\"短 text\"");
    std::string longText;
    // The length reported is that of the whole text in bytes, 100000 × 3, not in characters.
    for (int i = 0; i < 100000; ++i) {
        longText += "名";
    }
    // 40 bytes hold 13 three-byte characters.
    EXPECT_EQ(textForLog(longText), "\"名名名名名名名名名名名名名...\" (300000 bytes)");
}

}  // namespace
}  // namespace eng
