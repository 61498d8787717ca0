#include "engine/backend/software/ttf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/backend/software/font_locator.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/text_raster_size.h"
#include "tests/engine/backend/software/picture.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::Picture;
using testing::Rgb;

class TtfTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (text.systemFontFile().empty()) {
            GTEST_SKIP() << "no CJK system font installed";
        }
    }
    void TearDown() override { ReleasePool::shared().drain(); }

    // The columns of the texture that hold any ink.
    static std::pair<int, int> inkColumns(const Texture& texture) {
        int first = texture.width(), last = -1;
        for (int y = 0; y < texture.height(); ++y) {
            for (int x = 0; x < texture.width(); ++x) {
                if (texture.pixels()[std::size_t(y * texture.width() + x) * 4 + 3] > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }

    TtfText text;
};

TEST_F(TtfTextTest, SystemFontHasChineseAndLatinGlyphs) {
    TTF_Font* font = TTF_OpenFont(text.systemFontFile().c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (char32_t glyph : {U'中', U'姓', U'名', U'A', U'7'}) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph)) << "U+" << std::hex << unsigned(glyph);
    }
    TTF_CloseFont(font);
}

TEST(FontLocator, AnOverrideWinsOnlyWhenItIsReadable) {
    testing::TempDirectory dir;
    dir.write("mine.ttf", "not really a font, but readable");
    const std::string fallback = [] {
        unsetenv("TAVOLIN_FONT");
        return findSystemCjkFont();
    }();
    setenv("TAVOLIN_FONT", dir.file("mine.ttf").c_str(), 1);
    EXPECT_EQ(findSystemCjkFont(), dir.file("mine.ttf"));
    setenv("TAVOLIN_FONT", dir.file("missing.ttf").c_str(), 1);
    EXPECT_EQ(findSystemCjkFont(), fallback);
    unsetenv("TAVOLIN_FONT");
}

// Sizes are in design units whatever the pixel density, so that layouts do not move when the
// window is resized.
TEST_F(TtfTextTest, MeasuresTheSameAtEveryPixelDensity) {
    const Size one = text.measure("Ab中", "", 40);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    for (float density : {0.5f, 2.0f, 3.0f}) {
        text.setPixelsPerUnit(density);
        EXPECT_EQ(text.measure("Ab中", "", 40), one) << "density " << density;
    }
}

TEST_F(TtfTextTest, MeasureFollowsTheTextsLinesAndWidth) {
    const Size a = text.measure("a", "", 30);
    EXPECT_GT(text.measure("aaaa", "", 30).width, 3 * a.width);
    EXPECT_FLOAT_EQ(text.measure("a\na", "", 30).height, 2 * a.height);
    EXPECT_FLOAT_EQ(text.measure("aaaa\na", "", 30).width, text.measure("aaaa", "", 30).width);
    EXPECT_GT(text.measure("中", "", 30).width, a.width) << "a Chinese character is wider";
    EXPECT_EQ(text.measure("", "", 30), Size());
    EXPECT_GT(text.measure("a", "", 60).height, 1.8f * a.height);
}

TEST_F(TtfTextTest, UnknownFontFileFallsBackToTheSystemFont) {
    LogCapture log;
    EXPECT_EQ(text.measure("Tavolin", "fonts/missing.ttf", 30), text.measure("Tavolin", "", 30));
    EXPECT_EQ(text.measure("Tavolin", "fonts/missing.ttf", 30), text.measure("Tavolin", "", 30));
    EXPECT_EQ(log.lines().size(), 1u) << "reported once";
    EXPECT_EQ(text.measure("Tavolin", "Arial", 30), text.measure("Tavolin", "", 30))
        << "a family name is not a file";
}

// The texture covers the box at the pixel density, white wherever there is ink.
TEST_F(TtfTextTest, RasterizesWhiteTextOverItsBoxAtThePixelDensity) {
    text.setPixelsPerUnit(2);
    const Size box = text.measure("姓名 Tavolin", "", 32);
    Texture* texture = text.rasterize({"姓名 Tavolin", "", 32, box, TEXT_ALIGN_LEFT});
    ASSERT_NE(texture, nullptr);
    EXPECT_NEAR(texture->width(), 2 * box.width, 1);
    EXPECT_NEAR(texture->height(), 2 * box.height, 1);
    ASSERT_EQ(texture->pixels().size(), std::size_t(texture->width() * texture->height() * 4));
    int ink = 0;
    for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
        if (texture->pixels()[i + 3] > 0) {
            ++ink;
            ASSERT_EQ(texture->pixels()[i], 255) << "ink is white so that the label tints it";
        }
    }
    EXPECT_GT(ink, texture->width() * texture->height() / 20);
    auto [first, last] = inkColumns(*texture);
    EXPECT_LT(first, texture->width() / 10);
    EXPECT_GT(last, texture->width() * 9 / 10) << "the text fills its own measured box";
}

// A spread grows the texture by as much on each side and every glyph with it: the ink reaches
// that far past the plain text's on both sides, and covers more than the plain glyphs do.
TEST_F(TtfTextTest, ASpreadGrowsTheGlyphsAndTheirTextureByAsMuchOnEachSide) {
    text.setPixelsPerUnit(2);
    const Size box = text.measure("+24", "", 40);
    Texture* plain = text.rasterize({"+24", "", 40, box, TEXT_ALIGN_CENTER});
    Texture* grown = text.rasterize({"+24", "", 40, box, TEXT_ALIGN_CENTER, 5});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->width(), plain->width() + 20);
    EXPECT_EQ(grown->height(), plain->height() + 20);
    auto inkOf = [](const Texture& t) {
        int ink = 0;
        for (std::size_t i = 3; i < t.pixels().size(); i += 4) {
            ink += t.pixels()[i] > 127 ? 1 : 0;
        }
        return ink;
    };
    EXPECT_GT(inkOf(*grown), inkOf(*plain) * 3 / 2);
    auto [plainFirst, plainLast] = inkColumns(*plain);
    auto [grownFirst, grownLast] = inkColumns(*grown);
    // The plain ink sits 10 pixels further in, in the grown texture; the band reaches 10 out.
    EXPECT_NEAR(grownFirst, plainFirst, 2);
    EXPECT_NEAR(grownLast, plainLast + 20, 2);
}

struct AlignmentCase {
    TextHAlignment alignment;
    // Where the ink lies in a box three times as wide as the text, as thirds 0 to 2.
    int third;
};

class TextAlignmentInBox : public TtfTextTest,
                           public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentInBox, PutsTheInkOnItsSide) {
    const Size natural = text.measure("名字", "", 40);
    Texture* texture = text.rasterize(
        {"名字", "", 40, Size(natural.width * 3, natural.height), GetParam().alignment});
    ASSERT_NE(texture, nullptr);
    auto [first, last] = inkColumns(*texture);
    const int third = texture->width() / 3;
    EXPECT_GE(first, GetParam().third * third - 2);
    EXPECT_LE(last, (GetParam().third + 1) * third + 2);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentInBox,
                         ::testing::Values(AlignmentCase{TEXT_ALIGN_LEFT, 0},
                                           AlignmentCase{TEXT_ALIGN_CENTER, 1},
                                           AlignmentCase{TEXT_ALIGN_RIGHT, 2}));

// The headless estimate may give a box smaller than the font's own text: the text shrinks into
// it rather than spilling out of the texture.
TEST_F(TtfTextTest, TextBiggerThanItsBoxShrinksIntoIt) {
    const Size natural = text.measure("Tavolin", "", 40);
    const Size box(natural.width / 2, natural.height);
    Texture* texture = text.rasterize({"Tavolin", "", 40, box, TEXT_ALIGN_LEFT});
    ASSERT_NE(texture, nullptr);
    EXPECT_NEAR(texture->width(), box.width, 1);
    auto [first, last] = inkColumns(*texture);
    EXPECT_GT(last - first, texture->width() * 8 / 10);
}

// A line too wide for the largest texture is drawn whole at a lower density, across the whole
// texture.
TEST_F(TtfTextTest, ALineTooWideForATextureIsDrawnAtALowerDensity) {
    text.setPixelsPerUnit(2);
    std::string line;
    for (int i = 0; i < 300; ++i) {
        line += "名字";
    }
    LogCapture log;
    Texture* texture = text.rasterize({line, "", 24, text.measure(line, "", 24), TEXT_ALIGN_LEFT});
    ASSERT_NE(texture, nullptr);
    EXPECT_LE(texture->width(), MAX_TEXT_TEXTURE_SIDE);
    EXPECT_GT(texture->width(), MAX_TEXT_TEXTURE_SIDE * 9 / 10);
    auto [first, last] = inkColumns(*texture);
    EXPECT_LT(first, texture->width() / 10);
    EXPECT_GT(last, texture->width() * 9 / 10);
    EXPECT_TRUE(log.contains("is drawn at")) << "the lower density is logged";
}

// The most memory the process has held, in bytes.
std::size_t residentPeak() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Far below the gigabytes the text would take drawn whole. AddressSanitizer keeps up to 256 MB of
// freed memory back from reuse, which SDL_ttf's many small buffers for many lines fill.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t ENDLESS_TEXT_MEMORY = std::size_t(320) << 20;
#else
constexpr std::size_t ENDLESS_TEXT_MEMORY = std::size_t(64) << 20;
#endif

struct EndlessTextCase {
    const char* what;
    std::string text;
    // Whether the label is measured by the font or, as in the headless runner, by the estimate.
    bool measuredByTheFont;
};

class EndlessText : public ::testing::TestWithParam<EndlessTextCase> {};

// A hundred thousand characters in a label: not drawn, one short log line, and no texture or
// rendering on the way to one.
TEST_P(EndlessText, IsRefusedWithALogLineAndNoHugeAllocation) {
    const EndlessTextCase& c = GetParam();
    TtfText text;
    if (text.systemFontFile().empty()) {
        GTEST_SKIP() << "no CJK system font installed";
    }
    text.install(c.measuredByTheFont);
    text.setPixelsPerUnit(3);
    LogCapture log;
    const std::size_t peakBefore = residentPeak();
    TextLabel* label = TextLabel::create(c.text, "", 40);
    DrawList list;
    label->draw(list, AffineTransform{1, 0, 0, 1, 0, 0});
    EXPECT_EQ(list.size(), 0u);
    EXPECT_LT(residentPeak() - peakBefore, ENDLESS_TEXT_MEMORY);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is not drawn"), std::string::npos) << log.lines()[0];
    EXPECT_LT(log.lines()[0].size(), 300u) << "the text is cut short in the log";
    EXPECT_EQ(label->string(), c.text) << "the label keeps its text";
    ReleasePool::shared().drain();
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    HundredThousandCharacters, EndlessText,
    ::testing::Values(EndlessTextCase{"OneLine", repeated("名a", 50000), true},
                      EndlessTextCase{"OneLineByTheEstimate", repeated("名a", 50000), false},
                      EndlessTextCase{"ManyLines", repeated("名\n", 50000), true}),
    [](const ::testing::TestParamInfo<EndlessTextCase>& info) { return info.param.what; });

// Installed, it serves text labels, and the software renderer draws their quads in the label's
// colour; destroyed, it puts the headless estimate back.
TEST(TtfTextInstall, LabelsDrawThroughItAndTheEstimateReturnsAfter) {
    testing::TempDirectory dir;
    {
        TtfText text;
        if (text.systemFontFile().empty()) {
            GTEST_SKIP() << "no CJK system font installed";
        }
        text.install(true);
        EXPECT_EQ(measureText("中文", "", 50), text.measure("中文", "", 50));

        TextLabel* label = TextLabel::create("中文", "", 100);
        label->setTextColor({255, 0, 0, 255});
        DrawList list;
        label->draw(list, AffineTransform{1, 0, 0, 1, 50, 50});
        ASSERT_EQ(list.size(), 1u);
        ASSERT_TRUE(renderDrawListToPng(list, {400, 300}, 400, 300, dir.file("label.png")));
        Picture picture(dir.file("label.png"));
        ASSERT_TRUE(picture.loaded());
        const Size size = label->contentSize();
        int red = 0, elsewhere = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                const Rgb c = picture.at(x, y);
                const bool inside =
                    x >= 50 && x < 50 + size.width && y >= 250 - size.height && y < 250;
                if (c.r > 128 && c.g == 0 && c.b == 0) {
                    ++(inside ? red : elsewhere);
                }
            }
        }
        EXPECT_GT(red, 200);
        EXPECT_EQ(elsewhere, 0);
    }
    EXPECT_EQ(measureText("中文", "", 50), estimateTextSize("中文", 50));
    EXPECT_FALSE(hasTextRasterizer());
    ReleasePool::shared().drain();
}

TEST(TtfTextInstall, RasterizerAloneKeepsTheEstimateForLayout) {
    TtfText text;
    text.install(false);
    EXPECT_TRUE(hasTextRasterizer());
    EXPECT_EQ(measureText("中文", "", 50), estimateTextSize("中文", 50));
    text.uninstall();
    EXPECT_FALSE(hasTextRasterizer());
}

}  // namespace
}  // namespace eng
