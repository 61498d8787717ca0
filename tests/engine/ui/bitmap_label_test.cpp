/*
 * Checks where BitmapLabel puts its glyphs and which quads a frame draws for them, with a
 * two-digit font small enough to add up by hand. The fixture writes the font text and its page
 * under root; create() then lays the text out and sizes the label, and a new string or alignment
 * lays it out again. Glyph rectangles are in the label's own space with y growing upwards.
 * Position and anchor come in only when the label is drawn as part of the scene.
 */
#include "engine/ui/bitmap_label.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Two digits on a 64 × 64 page, with a kerning pair that pulls "2" towards a preceding "1".
constexpr const char* DIGITS_FONT =
    "info face=\"digits\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "chars count=2\n"
    "char id=49 x=0 y=0 width=8 height=16 xoffset=1 yoffset=2 xadvance=10 page=0\n"
    "char id=50 x=10 y=0 width=12 height=16 xoffset=0 yoffset=3 xadvance=13 page=0\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-2\n";

class BitmapLabelTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        root.write("fonts/digits.fnt", DIGITS_FONT);
        // The page has the 64 × 64 size that the font text declares, so texture coordinates are
        // page pixels divided by 64.
        root.write("fonts/digits.png", testing::pngHeader(64, 64));
    }
    // Reduces the glyphs to their rectangles so that a whole layout compares at once. A line break
    // yields no glyph: "1\n12" gives three rectangles.
    std::vector<Rect> glyphRects(const BitmapLabel* label) {
        std::vector<Rect> rects;
        for (const LabelGlyph& glyph : label->glyphs()) {
            rects.push_back(glyph.rect);
        }
        return rects;
    }
};

// A glyph's y is line height minus yoffset minus height: 20 - 2 - 16 = 2 for "1" and 20 - 3 - 16 =
// 1 for "2". The x is the pen plus xoffset: 0 + 1 = 1, then 10 - 2 + 0 = 8.
TEST_F(BitmapLabelTest, LaysOutTwelveWithOffsetsAdvanceAndKerning) {
    BitmapLabel* label = BitmapLabel::create("12", root.file("fonts/digits.fnt"));
    ASSERT_NE(label->font(), nullptr);
    // "1" advances 10, the pair takes 2 back, "2" advances 13; one line of 20.
    EXPECT_EQ(label->contentSize(), Size(21, 20));
    // Offsets are measured down from the top of the line; the label's space grows upwards.
    EXPECT_EQ(glyphRects(label), (std::vector<Rect>{Rect(1, 2, 8, 16), Rect(8, 1, 12, 16)}));

    label->setPosition(100, 50);
    scene->addChild(label);
    const DrawList& list = drawFrame();
    ASSERT_EQ(list.size(), 2u);
    // Anchored at its centre: the box starts at (89.5, 40).
    EXPECT_EQ(list.items()[0].corners[0], Vec2(90.5f, 42));
    // Corner 2 lies diagonally opposite corner 0: 90.5 + 8 and 42 + 16.
    EXPECT_EQ(list.items()[0].corners[2], Vec2(98.5f, 58));
    EXPECT_EQ(list.items()[1].corners[0], Vec2(97.5f, 41));
    EXPECT_EQ(list.items()[0].texture, label->font()->texture(0));
    // "2" covers x from 10 to 22 on the page. Corner 0 is the bottom one, and page y counts
    // downwards, so its coordinate is the lower edge, 0 + 16.
    EXPECT_FLOAT_EQ(list.items()[1].texCoords[0].x, 10.0f / 64);
    EXPECT_FLOAT_EQ(list.items()[1].texCoords[1].x, 22.0f / 64);
    EXPECT_FLOAT_EQ(list.items()[1].texCoords[0].y, 16.0f / 64);
}

TEST_F(BitmapLabelTest, AlignsEachLineInsideTheWidth) {
    BitmapLabel* label = BitmapLabel::create("1\n12", root.file("fonts/digits.fnt"));
    EXPECT_EQ(label->contentSize(), Size(21, 40));
    // The natural width of 21 is that of the longer line and leaves it no room to move; 40 gives
    // both lines some.
    label->setContentSize(Size(40, 40));
    // The free room is worked out per line: 40 - 10 = 30 for "1" and 40 - 21 = 19 for "12".
    // Centring shifts them by 15 and 9.5, right alignment by 30 and 19. The first line sits one
    // line height up, at 20 + 2 = 22.
    const struct {
        TextHAlignment alignment;
        std::vector<Rect> rects;
    } cases[] = {
        {TEXT_ALIGN_LEFT, {Rect(1, 22, 8, 16), Rect(1, 2, 8, 16), Rect(8, 1, 12, 16)}},
        {TEXT_ALIGN_CENTER, {Rect(16, 22, 8, 16), Rect(10.5f, 2, 8, 16), Rect(17.5f, 1, 12, 16)}},
        {TEXT_ALIGN_RIGHT, {Rect(31, 22, 8, 16), Rect(20, 2, 8, 16), Rect(27, 1, 12, 16)}},
    };
    for (const auto& c : cases) {
        label->setAlignment(c.alignment);
        EXPECT_EQ(glyphRects(label), c.rects) << c.alignment;
    }
}

TEST_F(BitmapLabelTest, NewTextIsLaidOutAgainAndResizesTheLabel) {
    BitmapLabel* label = BitmapLabel::create("1", root.file("fonts/digits.fnt"));
    EXPECT_EQ(label->contentSize(), Size(10, 20));
    label->setString("21");
    EXPECT_EQ(label->string(), "21");
    // The advances 13 + 10 with nothing taken off. The second glyph starts at 13 plus its xoffset
    // of 1.
    EXPECT_EQ(label->contentSize(), Size(23, 20));
    ASSERT_EQ(label->glyphs().size(), 2u);
    // No kerning for the pair in this order.
    EXPECT_EQ(label->glyphs()[1].rect.origin.x, 14);
}

TEST_F(BitmapLabelTest, MissingFontKeepsTheTextAndDrawsNothing) {
    LogCapture log;
    // A font that cannot be loaded still gives a label, not null, so the caller can add it to a
    // scene as usual.
    BitmapLabel* label = BitmapLabel::create("100", "fonts/none.fnt");
    EXPECT_EQ(label->font(), nullptr);
    EXPECT_EQ(label->string(), "100");
    EXPECT_FALSE(log.lines().empty());
    scene->addChild(label);
    EXPECT_EQ(drawFrame().size(), 0u);
}

}  // namespace
}  // namespace eng
