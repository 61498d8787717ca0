#include "engine/ui/text_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/text_backend_generation.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/text_rasterizer.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

class TextLabelTest : public testing::UiTest {
  protected:
    // The installed lambdas capture locals of the test body by reference, so they must not stay
    // behind for the next test's labels.
    void TearDown() override {
        setTextMeasurer({});
        setTextRasterizer({});
        UiTest::TearDown();
    }
};

TEST_F(TextLabelTest, KeepsItsTextAndSizesToTheEstimateWithoutABackend) {
    TextLabel* label = TextLabel::create("姓名不能为空", "", 30);
    EXPECT_EQ(label->string(), "姓名不能为空");
    // At size 30 a line is 36 high (1.2 × 30), a digit or Latin letter 18 wide (0.6 × 30) and a
    // Chinese character 30. So "ab中" is 18 + 18 + 30 = 66 wide, and "x\n1234" takes its widest
    // line, 4 × 18 = 72, and two lines, 2 × 36 = 72.
    const struct {
        const char* text;
        Size size;
    } cases[] = {
        {"", {0, 0}},
        {"88", {36, 36}},
        {"ab中", {66, 36}},
        {"x\n1234", {72, 72}},
    };
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->string(), c.text);
        EXPECT_EQ(label->contentSize(), c.size) << c.text;
    }
}

TEST_F(TextLabelTest, InstalledMeasurerDecidesTheSize) {
    std::vector<std::string> asked;
    // Three bytes at size 10 give 30 × 10, where the estimate would give 18 × 12, so the size
    // shows which of the two was used.
    setTextMeasurer([&](std::string_view text, const std::string& font, float size) {
        asked.push_back(std::string(text) + "|" + font);
        return Size(float(text.size()) * size, size);
    });
    TextLabel* label = TextLabel::create("abc", "wqy", 10);
    EXPECT_EQ(label->contentSize(), Size(30, 10));
    EXPECT_EQ(asked.back(), "abc|wqy");
}

TEST_F(TextLabelTest, FixedBoxAlignsTheTextInsideIt) {
    // The estimate makes "ab" 12 × 12 at size 10.
    TextLabel* label = TextLabel::create("ab", "", 10);
    label->setDimensions(Size(100, 50));
    // y grows upwards from the box's bottom edge. The 12 × 12 text leaves 88 across and 38 up: top
    // left starts at (0, 38), the centre at half of each, (44, 19), and bottom right at (88, 0).
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        Vec2 origin;
    } cases[] = {
        {TEXT_ALIGN_LEFT, TEXT_VALIGN_TOP, {0, 38}},
        {TEXT_ALIGN_CENTER, TEXT_VALIGN_CENTER, {44, 19}},
        {TEXT_ALIGN_RIGHT, TEXT_VALIGN_BOTTOM, {88, 0}},
    };
    for (const auto& c : cases) {
        label->setHorizontalAlignment(c.h);
        label->setVerticalAlignment(c.v);
        EXPECT_EQ(label->textRect(), Rect(c.origin, Size(12, 12))) << c.h << " " << c.v;
    }
    label->setString("a much longer text");
    EXPECT_EQ(label->contentSize(), Size(100, 50));
    // A zero size gives up the fixed box, and the label takes its text's size again.
    label->setDimensions(Size(0, 0));
    EXPECT_EQ(label->contentSize(), label->textSize());
}

TEST_F(TextLabelTest, DrawsNothingWithoutARasterizer) {
    TextLabel* label = TextLabel::create("88", "", 20);
    scene->addChild(label);
    EXPECT_EQ(drawFrame().size(), 0u);
}

TEST_F(TextLabelTest, DrawsTheRasterizedTextTintedAndMakesItOncePerChange) {
    Texture* made = Texture::create("text", 8, 8);
    // The test holds its own reference until the release at the end, so the pointer compared with
    // the quad's texture stays valid.
    made->retain();
    std::vector<TextRasterRequest> requests;
    setTextRasterizer([&](const TextRasterRequest& request) {
        requests.push_back(request);
        return made;
    });
    TextLabel* label = TextLabel::create("88", "wqy", 20);
    label->setTextColor({255, 0, 128, 255});
    label->setColor({100, 200, 255});
    label->setOpacity(128);
    label->setPosition(100, 100);
    scene->addChild(label);

    // Copied rather than referenced, because the next drawFrame makes a new draw list. That second
    // frame changes nothing, so it must not ask for another raster.
    const DrawQuad quad = drawFrame().items().at(0);
    drawFrame();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "88");
    EXPECT_EQ(requests[0].fontName, "wqy");
    EXPECT_EQ(requests[0].size, Size(24, 24));
    EXPECT_EQ(quad.texture, made);
    // Centred on its position by its anchor.
    EXPECT_EQ(quad.corners[0], Vec2(88, 88));
    EXPECT_EQ(quad.corners[2], Vec2(112, 112));
    // Text colour times label colour, channel by channel over 255: 255 × 100 / 255 = 100, 0 × 200
    // / 255 = 0, 128 × 255 / 255 = 128. The alpha is the opacity, 128.
    EXPECT_EQ(quad.color, (Color4B{100, 0, 128, 128}));

    label->setString("9");
    drawFrame();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].text, "9");
    made->release();
}

// The outline is a second picture of the text, grown by weight and outline, drawn first and in
// its own colour; the letters, grown by the weight alone, lie over it. Both keep to the
// measured box's middle, so the layout does not move, and both fade with the label.
TEST_F(TextLabelTest, AnOutlinedLabelDrawsItsBandUnderTheThickenedLetters) {
    Texture* letters = Texture::create("letters", 8, 8);
    Texture* band = Texture::create("band", 8, 8);
    letters->retain();
    band->retain();
    std::vector<float> spreads;
    setTextRasterizer([&](const TextRasterRequest& request) {
        spreads.push_back(request.spread);
        EXPECT_EQ(request.size, Size(24, 24)) << "the box is the measured one";
        // Tells the pictures apart by spread: the letters ask for the weight, 2, and the band for
        // weight plus outline, 2 + 6 = 8.
        return request.spread > 2 ? band : letters;
    });
    TextLabel* label = TextLabel::create("88", "", 20);
    label->setColor({255, 214, 90});
    label->setOpacity(102);
    label->setWeight(2);
    label->setOutline({29, 31, 77, 255}, 6);
    label->setPosition(100, 100);
    scene->addChild(label);
    EXPECT_EQ(label->contentSize(), Size(24, 24));

    const DrawList& list = drawFrame();
    ASSERT_EQ(list.size(), 2u);
    // The letters are rasterized first although the band is drawn first.
    EXPECT_EQ(spreads, (std::vector<float>{2, 8}));
    const DrawQuad& under = list.items()[0];
    const DrawQuad& over = list.items()[1];
    EXPECT_EQ(under.texture, band);
    // Half the box plus the spread around (100, 100): 12 + 8 = 20 gives 80 to 120 for the band,
    // and 12 + 2 = 14 gives 86 to 114 for the letters.
    EXPECT_EQ(under.corners[0], Vec2(80, 80));
    EXPECT_EQ(under.corners[2], Vec2(120, 120));
    EXPECT_EQ(under.color, (Color4B{29, 31, 77, 102})) << "not tinted, but faded";
    EXPECT_EQ(over.texture, letters);
    EXPECT_EQ(over.corners[0], Vec2(86, 86));
    EXPECT_EQ(over.corners[2], Vec2(114, 114));
    EXPECT_EQ(over.color, (Color4B{255, 214, 90, 102}));

    // A NaN weight counts as 0, so the spreads are 0 and 0 + 3; a negative outline counts as none,
    // leaving one quad. The letters are asked for again even where only the outline changes, as in
    // the first case.
    const struct {
        const char* change;
        float weight;
        float outline;
        std::vector<float> spreads;
        std::size_t quads;
    } cases[] = {
        {"no outline", 2, 0, {2}, 1},
        {"neither", 0, 0, {0}, 1},
        {"a weight that is no number", std::nanf(""), 3, {0, 3}, 2},
        {"a negative outline", 1, -4, {1}, 1},
    };
    for (const auto& c : cases) {
        label->setWeight(c.weight);
        label->setOutline({0, 0, 0, 255}, c.outline);
        spreads.clear();
        EXPECT_EQ(drawFrame().size(), c.quads) << c.change;
        EXPECT_EQ(spreads, c.spreads) << c.change;
    }
    letters->release();
    band->release();
}

// A still label costs nothing a frame: it is measured and drawn into a texture again only when
// something the texture shows has changed, however it moves, fades or is laid out.
TEST_F(TextLabelTest, MeasuresAndRasterizesOnlyAfterAChangeOfWhatItShows) {
    int measures = 0;
    int rasters = 0;
    setTextMeasurer([&](std::string_view text, const std::string&, float size) {
        ++measures;
        return Size(float(text.size()) * size, size);
    });
    Texture* made = Texture::create("text", 8, 8);
    made->retain();
    setTextRasterizer([&](const TextRasterRequest&) {
        ++rasters;
        return made;
    });
    TextLabel* label = TextLabel::create("88", "wqy", 20);
    scene->addChild(label);
    // Creating the label has already measured it, and that must not count towards the steps.
    measures = 0;

    // The steps build on each other, so their order matters. Horizontal alignment is part of the
    // texture and costs a raster but no measuring; vertical alignment, colours, opacity and the
    // box cost neither.
    const struct {
        const char* change;
        std::function<void()> apply;
        int measures;
        int rasters;
    } steps[] = {
        {"first frames", [] {}, 0, 1},
        {"moved, tinted, faded, aligned down, boxed",
         [&] {
             label->setPosition(300, 40);
             label->setColor({10, 20, 30});
             label->setTextColor({255, 0, 0, 255});
             label->setOpacity(90);
             label->setVerticalAlignment(TEXT_VALIGN_BOTTOM);
             label->setDimensions(Size(400, 100));
         },
         0, 0},
        {"the same text, font and size again",
         [&] {
             label->setString("88");
             label->setFontName("wqy");
             label->setFontSize(20);
         },
         0, 0},
        {"new text", [&] { label->setString("123"); }, 1, 1},
        {"centred", [&] { label->setHorizontalAlignment(TEXT_ALIGN_CENTER); }, 0, 1},
        {"another font", [&] { label->setFontName("other"); }, 1, 1},
        {"another size", [&] { label->setFontSize(30); }, 1, 1},
        {"the backend draws at another density", [] { textBackendChanged(); }, 1, 1},
    };
    for (const auto& step : steps) {
        // Taken before the change is applied, so work done inside a setter counts as well as work
        // done while drawing.
        const int measuresBefore = measures;
        const int rastersBefore = rasters;
        step.apply();
        // The label travels every frame, as one riding an animation does.
        for (int frame = 0; frame < 120; ++frame) {
            label->setPosition(label->position() + Vec2(1, 0));
            ASSERT_EQ(drawFrame().size(), 1u) << step.change;
        }
        EXPECT_EQ(measures - measuresBefore, step.measures) << step.change;
        EXPECT_EQ(rasters - rastersBefore, step.rasters) << step.change;
    }
    made->release();
}

}  // namespace
}  // namespace eng
