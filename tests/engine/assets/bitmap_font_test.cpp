/*
 * Checks bitmap fonts read from text .fnt files: parsing, glyph and kerning lookup, layout,
 * measuring, and the handling of damaged input. The fixture writes a four-digit font with its page
 * image, and tests load it through the shared BitmapFontCache or write further .fnt files beside
 * it. Expected positions and sizes follow from the numbers in those files. Log lines are part of
 * the contract, so several tests count them exactly.
 */
#include "engine/assets/bitmap_font.h"

#include <gtest/gtest.h>

#include "engine/assets/bitmap_font_cache.h"
#include "engine/core/log.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using testing::pngHeader;

// Four digits as a font tool writes them, with one kerning pair ("1" then "2").
constexpr const char* DIGITS =
    R"(info face="Score Digits" size=32 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=40 base=32 scaleW=128 scaleH=64 pages=1 packed=0
page id=0 file="digits.png"
chars count=4
char id=48   x=0     y=0     width=20    height=30    xoffset=1     yoffset=4     xadvance=22    page=0  chnl=15
char id=49   x=20    y=0     width=12    height=30    xoffset=2     yoffset=4     xadvance=14    page=0  chnl=15
char id=50   x=32    y=0     width=20    height=30    xoffset=0     yoffset=4     xadvance=21    page=0  chnl=15
char id=51   x=52    y=0     width=20    height=30    xoffset=-1    yoffset=5     xadvance=20    page=0  chnl=15
kernings count=1
kerning first=49  second=50  amount=-3
)";

// Puts a '\r' before each '\n', so "a\nb" becomes "a\r\nb". The input must have plain LF endings,
// because an existing "\r\n" would become "\r\r\n".
std::string withCarriageReturns(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

class BitmapFonts : public testing::AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        root.write("res/fonts/digits.png", pngHeader(128, 64));
        root.write("res/fonts/digits.fnt", DIGITS);
        // This comes after the base set-up, which resets the search paths to none. It lets tests
        // ask for "digits.fnt" without its directory.
        FileUtils::shared().addSearchPath("res/fonts");
    }
    BitmapFont* loadDigits() { return BitmapFontCache::shared().font("digits.fnt"); }
};

TEST_F(BitmapFonts, MetricsAndGlyphsComeFromTheFile) {
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF lines" : "LF lines");
        root.write("res/fonts/digits.fnt", crlf ? withCarriageReturns(DIGITS) : DIGITS);
        // The cache keeps one font per file, so without this the second pass would get the font
        // parsed from the LF text and never read the CRLF one.
        BitmapFontCache::shared().removeAll();
        LogCapture log;
        BitmapFont* font = loadDigits();
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(log.lines().empty()) << "a well-formed file logs nothing";
        EXPECT_EQ(font->lineHeight(), 40);
        EXPECT_EQ(font->base(), 32);
        ASSERT_NE(font->texture(), nullptr);
        EXPECT_EQ(font->texture()->path(), root.file("res/fonts/digits.png"));
        EXPECT_EQ(font->pageCount(), 1);

        const Glyph* three = font->glyph(U'3');
        ASSERT_NE(three, nullptr);
        EXPECT_EQ(three->rect, Rect(52, 0, 20, 30));
        EXPECT_EQ(three->offset, Vec2(-1, 5));
        EXPECT_EQ(three->advance, 20);
        // Kerning depends on the order of the pair: "1" then "2" has -3, while the reverse has no
        // entry and gives 0.
        EXPECT_EQ(font->kerning(U'1', U'2'), -3);
        EXPECT_EQ(font->kerning(U'2', U'1'), 0);
    }
}

TEST_F(BitmapFonts, LaysOutWithAdvancesOffsetsAndKerning) {
    BitmapFont* font = loadDigits();
    ASSERT_NE(font, nullptr);
    std::vector<PlacedGlyph> placed = font->layOut("0123");
    ASSERT_EQ(placed.size(), 4u);
    // Each x is the pen position plus xoffset, and the pen then moves by xadvance. '0' is at 0 + 1
    // = 1 and the pen goes to 22; '1' is at 22 + 2 = 24 and the pen goes to 36; kerning pulls it
    // back to 33 for '2'; then 33 + 21 = 54, and '3' with offset -1 is at 53. The y values are the
    // yoffsets.
    const std::pair<char32_t, Vec2> expected[] = {
        {U'0', {1, 4}}, {U'1', {24, 4}}, {U'2', {33, 4}}, {U'3', {53, 5}}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(placed[i].glyph->codepoint, expected[i].first);
        EXPECT_EQ(placed[i].topLeft, expected[i].second);
    }
    std::vector<PlacedGlyph> twoLines = font->layOut("1\n2");
    ASSERT_EQ(twoLines.size(), 2u);
    // The second line starts one lineHeight down, so y = 40 + 4 = 44, and the pen is back at x =
    // 0; kerning carried over would give -3.
    EXPECT_EQ(twoLines[1].topLeft, Vec2(0, 44)) << "no kerning across the line break";
}

TEST_F(BitmapFonts, MeasuresTheWidestLineByAllLines) {
    BitmapFont* font = loadDigits();
    ASSERT_NE(font, nullptr);
    // A line's width is the sum of its advances and kernings: "0123" is 22 + 14 - 3 + 21 + 20 =
    // 74. In "1x2" the missing glyph adds no width and does not break the pair, so 14 - 3 + 21 =
    // 32. Empty lines still count for height, so "2\n\n0123" is 3 x 40 = 120 high, yet empty text
    // measures 0 by 0.
    const std::pair<const char*, Size> cases[] = {
        {"", Size(0, 0)},        {"0", Size(22, 40)},          {"0123", Size(74, 40)},
        {"12", Size(32, 40)},    {"21", Size(35, 40)},         {"1x2", Size(32, 40)},
        {"01\n2", Size(36, 80)}, {"2\n\n0123", Size(74, 120)},
    };
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(font->measure(text), size) << '"' << text << '"';
    }
}

TEST_F(BitmapFonts, AMissingGlyphIsLoggedOncePerCodePoint) {
    BitmapFont* font = loadDigits();
    ASSERT_NE(font, nullptr);
    LogCapture log;
    font->measure("x0x");
    // The last three bytes are the UTF-8 form of the single code point U+4E2D, so they must give
    // one log line and not three. The 'x' was already reported by measure() and must stay quiet
    // here.
    font->layOut("xy\xE4\xB8\xAD");
    EXPECT_EQ(font->glyph(U'y'), nullptr);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("U+0078"));
    EXPECT_TRUE(log.contains("U+0079"));
    EXPECT_TRUE(log.contains("U+4E2D"));
}

TEST_F(BitmapFonts, MalformedLinesAreLoggedAndSkipped) {
    root.write("res/fonts/rough.fnt", R"(common lineHeight=40 base=32 scaleW=128 scaleH=64 pages=1
page id=0 file="digits.png"
char id=48 x=0 y=0 width=20 height=30 xoffset=1 yoffset=4 xadvance=22 page=0
char id=49 x=abc y=0 width=12 height=30 xoffset=2 yoffset=4 xadvance=14 page=0
char id=50 x=32 y=0
char id=51 x=52 y=0 width=20 height=30 xoffset=-1 yoffset=5 xadvance=20 chnl="15
this line is not a font line
char id=52 x=120 y=0 width=20 height=30 xoffset=0 yoffset=0 xadvance=20 page=0
char id=53 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5 page=1
kerning first=48 second=
char id=54 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5

)");
    LogCapture log;
    BitmapFont* font = BitmapFontCache::shared().font("rough.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->glyph(U'0'), nullptr);
    EXPECT_NE(font->glyph(U'6'), nullptr) << "the page defaults to 0";
    for (int line : {4, 5, 6, 7, 10}) {
        EXPECT_TRUE(log.contains("line " + std::to_string(line) + " ")) << line;
    }
    // This glyph ends at x = 120 + 20 = 140, past the 128-pixel page.
    EXPECT_TRUE(log.contains("U+0034")) << "outside its page";
    EXPECT_TRUE(log.contains("U+0035")) << "on a page that does not exist";
    // Five bad lines and two bad glyphs make 7, so neither the blank line nor the missing page
    // field of the last glyph may log anything.
    EXPECT_EQ(log.lines().size(), 7u);
    log.clear();
    for (char32_t skipped : {U'1', U'2', U'3', U'4', U'5'}) {
        EXPECT_EQ(font->glyph(skipped), nullptr);
    }
}

TEST_F(BitmapFonts, GlyphsCanLiveOnSeveralPages) {
    root.write("res/fonts/second.png", pngHeader(16, 16));
    // The pages are listed in reverse, so the id and not the order of the lines must decide a
    // page's index. The "common" line has no page count either, and the font still reports two.
    root.write("res/fonts/two.fnt", R"(common lineHeight=20 base=16
page id=1 file="second.png"
page id=0 file="digits.png"
char id=65 x=0 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=1
)");
    BitmapFont* font = BitmapFontCache::shared().font("two.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pageCount(), 2);
    EXPECT_EQ(font->texture(1)->path(), root.file("res/fonts/second.png"));
    EXPECT_EQ(font->texture(2), nullptr);
    ASSERT_NE(font->glyph(U'A'), nullptr);
    EXPECT_EQ(font->glyph(U'A')->page, 1);
}

TEST_F(BitmapFonts, AFontWithoutMetricsOrPagesIsRefused) {
    const std::string page = "page id=0 file=\"digits.png\"\n";
    // A zero lineHeight is refused like an absent "common" line. In the last case ids 0 and 2
    // leave a gap at 1, which refuses the font instead of renumbering its pages.
    const std::pair<std::string, const char*> cases[] = {
        {"", "common"},
        {page, "common"},
        {"common lineHeight=0 base=0\n" + page, "common"},
        {"common lineHeight=40 base=32\n", "no page"},
        {"common lineHeight=40 base=32\npage id=0 file=\"gone.png\"\n", "gone.png"},
        {"common lineHeight=40 base=32\n" + page + "page id=2 file=\"digits.png\"\n",
         "page 1 is missing"},
    };
    for (const auto& [content, fragment] : cases) {
        SCOPED_TRACE(content);
        root.write("res/fonts/bad.fnt", content);
        LogCapture log;
        // Every case reuses one file name, so a refusal must not be remembered: the next call has
        // to read the new content to log its own fragment.
        EXPECT_EQ(BitmapFontCache::shared().font("bad.fnt"), nullptr);
        EXPECT_TRUE(log.contains(fragment));
    }
}

TEST_F(BitmapFonts, TheCacheKeepsOneFontPerFile) {
    BitmapFont* font = loadDigits();
    ASSERT_NE(font, nullptr);
    ReleasePool::shared().drain();
    EXPECT_EQ(BitmapFontCache::shared().font("res/fonts/digits.fnt"), font);
    // After the drain the cache is the only holder, and the second lookup, by a longer name of the
    // same file, must not add a reference.
    EXPECT_EQ(font->referenceCount(), 1u);
    LogCapture log;
    EXPECT_EQ(BitmapFontCache::shared().font("absent.fnt"), nullptr);
    EXPECT_TRUE(log.contains("absent.fnt"));
}

}  // namespace
}  // namespace eng
