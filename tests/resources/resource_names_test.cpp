// The committed content against the names the game asks for: every sheet, frame, image, font
// and sound the game loads must be there, in a form the engine reads.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/bitmap_font_cache.h"
#include "engine/assets/image_size.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"

namespace eng {
namespace {

// The sheets of the loading scene, in the order it loads them.
const char* const SHEETS[] = {
    "res/csb/popup.plist", "res/csb/main.plist", "res/csb/cube.plist", "res/csb/cube_2.plist",
    "res/csb/fx.plist",    "res/csb/bot.plist",  "res/csb/item.plist", "res/cube_test.plist",
};

// The images the loading scene preloads.
const char* const PRELOADED_IMAGES[] = {
    "res/csb/BG9/9pat_pan_bg.png", "res/csb/BG9/9pat_pan_txtbox.png", "res/csb/BG9/bg_x2.0.jpg",
    "res/csb/BG9/col_0.png",       "res/csb/BG9/cover_col.png",       "res/csb/BG9/logo.png",
    "res/csb/BG9/pan_9.jpg",       "res/csb/BG9/tut_1.png",           "res/csb/BG9/tut_2.png",
    "res/csb/BG9/tut_3.png",
};

// The sound effects: the 27 the loading scene preloads (every one the game plays).
const char* const SOUNDS[] = {
    "turntable",    "Block_Misplacing_Sound",
    "block_pickup", "blockchoose",
    "btn_pause",    "fire",
    "flydice_sub",  "flydice",
    "highscore",    "home",
    "layer_in",     "layer_out",
    "lose",         "restart",
    "rocket",       "SCRAPE_Hollow_Fade_In_Out_mono",
    "sfx_1_minute", "sfx_combo_1",
    "sfx_combo_2",  "sfx_combo_3",
    "sfx_combo_4",  "sfx_combo_5",
    "sfx_combo_6",  "time_count",
    "rotate_out",   "rotate_in",
    "through_subs",
};

// Two tests read this list in different ways: one scans each file as text for glyph positions, the
// other loads it through BitmapFontCache and asks for glyphs.
const char* const FONTS[] = {
    "res/fonts/score.fnt",
    "res/fonts/best.fnt",
    "res/fonts/combo.fnt",
    "res/fonts/result.fnt",
};

// Every sprite frame the game's code names, besides the 480 exit frames.
std::vector<std::string> namedFrames() {
    // Frames are looked up by bare name, without their sheet, so a picture may move from one sheet
    // to another and still pass. The list comes to 31 names: nine here, twelve cube faces and ten
    // praise texts.
    std::vector<std::string> names = {
        "cube_fra.png",
        "cube_tip.png",
        "cube_s_x2.0.png",
        "cube_s_b.png",
        "hand.png",
        "btn_switch_shake.png",
        "btn_switch_shake_w.png",
        "btn_switch_voice.png",
        "btn_switch_voice_w.png",
    };
    for (int colour = 1; colour <= 6; ++colour) {
        names.push_back("cube_" + std::to_string(colour) + ".png");
        names.push_back("cube_" + std::to_string(colour) + "_p.png");
    }
    // Each praise has two pictures, so "good" gives pan_soc_txt_good.png and
    // pan_soc_txt_good_s.png.
    for (const char* praise : {"good", "great", "excellent", "unbelievable", "amazing"}) {
        names.push_back(std::string("pan_soc_txt_") + praise + ".png");
        names.push_back(std::string("pan_soc_txt_") + praise + "_s.png");
    }
    return names;
}

// Six colours times forty frames times two variants make 480 names. Frame numbers start at 1 and
// are padded to two digits: colour 3, frame 7 gives ani_cube_3_07.png and ani_cube_3_b_07.png.
std::vector<std::string> exitFrames() {
    std::vector<std::string> names;
    // The longest name, such as ani_cube_6_b_40.png, takes 19 characters and its terminator. A
    // longer pattern must still fit here, since snprintf cuts off the rest.
    char name[48];
    for (int colour = 1; colour <= 6; ++colour) {
        for (int frame = 1; frame <= 40; ++frame) {
            std::snprintf(name, sizeof name, "ani_cube_%d_%02d.png", colour, frame);
            names.push_back(name);
            std::snprintf(name, sizeof name, "ani_cube_%d_b_%02d.png", colour, frame);
            names.push_back(name);
        }
    }
    return names;
}

// Gives std::filesystem a full path, because it knows nothing of the root and search paths set in
// FileUtils.
std::string resourcePath(const std::string& name) {
    return std::string(TAVOLIN_RESOURCE_ROOT) + "/" + name;
}

// A sheet's JSON; not an object when it cannot be read.
rapidjson::Document sheetDocument(const char* sheet) {
    // A new document is null and stays null when the text is missing or fails to parse. Callers
    // therefore test IsObject() before they index it.
    rapidjson::Document document;
    if (std::optional<std::string> text = FileUtils::shared().readText(sheet)) {
        document.Parse(text->c_str());
    }
    return document;
}

// The size of the image a sheet's document names; empty when it cannot be read.
std::optional<ImageSize> sheetImageSize(const char* sheet, const rapidjson::Document& document) {
    // The caller must already have checked that "image" is a string, as GetString() requires one.
    // The name is taken relative to the sheet's own folder, not to the resource root.
    std::string image = FileUtils::pathBeside(FileUtils::shared().fullPathFor(sheet),
                                              document["image"].GetString());
    std::optional<std::vector<std::uint8_t>> bytes = FileUtils::shared().readBytes(image);
    if (!bytes) {
        return std::nullopt;
    }
    // The view borrows the buffer, so `bytes` has to live until the size has been read.
    return readImageSize(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Gives each test the game's search paths and all its sheets. The file utilities and caches are
// shared by the whole process, so whatever a test sets or loads has to be undone before the next
// one.
class Content : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils& files = FileUtils::shared();
        files.setResourceRoot(TAVOLIN_RESOURCE_ROOT);
        files.setSearchPaths({"", "res", "res/csb", "res/csb/widget"});
        for (const char* sheet : SHEETS) {
            SpriteFrameCache::shared().addSpriteSheet(sheet);
        }
    }
    void TearDown() override {
        BitmapFontCache::shared().removeAll();
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        ReleasePool::shared().drain();
        FileUtils::shared().setResourceRoot("");
        FileUtils::shared().setSearchPaths({});
    }
};

TEST_F(Content, EverySheetOfTheLoadingSceneLoadsWithinTheSideLimit) {
    for (const char* sheet : SHEETS) {
        SCOPED_TRACE(sheet);
        // SetUp has added every sheet already without looking at the result; the call is repeated
        // here to check it. It must therefore also return true for a sheet that is loaded.
        EXPECT_TRUE(SpriteFrameCache::shared().addSpriteSheet(sheet));
        rapidjson::Document document = sheetDocument(sheet);
        // Guards sheetImageSize, which reads "image" without a check of its own. A failed ASSERT
        // leaves the whole test, so the sheets after this one go unchecked in that run.
        ASSERT_TRUE(document.IsObject() && document["image"].IsString());
        std::optional<ImageSize> size = sheetImageSize(sheet, document);
        ASSERT_TRUE(size);
        // The limit is inclusive: a side of 2048 passes and 2049 fails.
        EXPECT_LE(size->width, 2048);
        EXPECT_LE(size->height, 2048);
    }
}

TEST_F(Content, EveryFrameTheGameNamesIsInASheet) {
    std::vector<std::string> names = namedFrames();
    std::vector<std::string> exits = exitFrames();
    names.insert(names.end(), exits.begin(), exits.end());
    for (const std::string& name : names) {
        // EXPECT rather than ASSERT, so that one run lists every missing frame.
        EXPECT_TRUE(SpriteFrameCache::shared().contains(name)) << name;
    }
}

// Board cells lie 108 apart and pieces' cells 114: every face of a cell shares one size that
// suits both, and each exit animation keeps one frame size throughout.
TEST_F(Content, CellFacesShareOneSizeThatSuitsTheCellPitch) {
    SpriteFrame* reference = SpriteFrameCache::shared().find("cube_1.png");
    ASSERT_NE(reference, nullptr);
    // Drawn at its own size, a face of 108 would fill the board's pitch exactly and leave 6
    // between the cells of a piece. At the upper bound of 114 the faces of a piece would just
    // touch.
    EXPECT_GE(reference->size().width, 100);
    EXPECT_LE(reference->size().width, 114);
    EXPECT_EQ(reference->size().width, reference->size().height);
    // The empty-cell-style names without a colour number are held to the same size as the twelve
    // coloured faces, so fourteen frames are compared in all.
    std::vector<std::string> faces = {"cube_fra.png", "cube_tip.png"};
    for (int colour = 1; colour <= 6; ++colour) {
        faces.push_back("cube_" + std::to_string(colour) + ".png");
        faces.push_back("cube_" + std::to_string(colour) + "_p.png");
    }
    for (const std::string& face : faces) {
        SpriteFrame* frame = SpriteFrameCache::shared().find(face);
        ASSERT_NE(frame, nullptr) << face;
        EXPECT_EQ(frame->size(), reference->size()) << face;
    }
    // One frame sets the size for all 480, so the six colours and both variants must agree with
    // each other, not just the frames within one animation.
    Size exitSize = SpriteFrameCache::shared().find("ani_cube_1_01.png")->size();
    for (const std::string& name : exitFrames()) {
        EXPECT_EQ(SpriteFrameCache::shared().find(name)->size(), exitSize) << name;
    }
}

// Frames that overlap or touch would bleed into each other when drawn filtered.
TEST_F(Content, FramesOfASheetKeepTheirPaddingApart) {
    for (const char* sheet : SHEETS) {
        SCOPED_TRACE(sheet);
        // The rectangles come from the sheet's own JSON, so the check sees the positions as they
        // are stored.
        rapidjson::Document document = sheetDocument(sheet);
        ASSERT_TRUE(document.IsObject() && document["frames"].IsObject());
        struct Box {
            std::string name;
            int x, y, w, h;
        };
        std::vector<Box> boxes;
        for (const auto& member : document["frames"].GetObject()) {
            const auto& r = member.value;
            boxes.push_back(Box{member.name.GetString(), r["x"].GetInt(), r["y"].GetInt(),
                                r["w"].GetInt(), r["h"].GetInt()});
        }
        constexpr int PADDING = 2;
        // Starting j after i compares each pair once and never a box with itself; 40 frames make
        // 780 comparisons.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // A gap along one axis is enough. With a at x 0 and 108 wide, b must start at x
                // 110 or later; at 109 the pair passes only if one of the other three sides gives
                // the gap.
                bool apart = a.x + a.w + PADDING <= b.x || b.x + b.w + PADDING <= a.x ||
                             a.y + a.h + PADDING <= b.y || b.y + b.h + PADDING <= a.y;
                EXPECT_TRUE(apart) << a.name << " and " << b.name;
            }
        }
    }
}

// A window at half the design's size shows every sheet and font page shrunk to half, and SDL
// cuts a picture's rectangle there to whole texels: a picture starting on an odd texel, or a
// page with an odd side, would be drawn half a pixel away from where the layout puts it.
TEST_F(Content, EveryPictureOfASheetOrFontStartsOnAnEvenTexelOfAnEvenSidedPage) {
    auto even = [](int texels) { return texels % 2 == 0; };
    for (const char* sheet : SHEETS) {
        SCOPED_TRACE(sheet);
        rapidjson::Document document = sheetDocument(sheet);
        ASSERT_TRUE(document.IsObject() && document["frames"].IsObject() &&
                    document["image"].IsString());
        for (const auto& member : document["frames"].GetObject()) {
            const auto& r = member.value;
            // Halved, a start at 110 falls on texel 55, while 111 falls on 55.5 and loses its
            // half. Only the starting corner is checked, so a frame's width and height may be odd.
            EXPECT_TRUE(even(r["x"].GetInt()) && even(r["y"].GetInt()))
                << member.name.GetString() << " at " << r["x"].GetInt() << ", " << r["y"].GetInt();
        }
        std::optional<ImageSize> size = sheetImageSize(sheet, document);
        ASSERT_TRUE(size);
        EXPECT_TRUE(even(size->width) && even(size->height))
            << size->width << " x " << size->height;
    }
    for (const char* path : FONTS) {
        SCOPED_TRACE(path);
        std::optional<std::string> text = FileUtils::shared().readText(path);
        ASSERT_TRUE(text);
        int glyphs = 0;
        std::size_t start = 0;
        while (start < text->size()) {
            // A last line without a newline gives npos: the rest of the text is taken as the line,
            // and `start` then moves to the end to stop the loop.
            std::size_t end = text->find('\n', start);
            const std::string line =
                text->substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? text->size() : end + 1;
            int id = 0, x = 0, y = 0, width = 0, height = 0;
            // Fields marked %*d are read but not counted, so a result of 2 means both page sides
            // were found. Other lines stop matching at the first differing letter and fall through
            // to the glyph pattern.
            if (std::sscanf(line.c_str(), "common lineHeight=%*d base=%*d scaleW=%d scaleH=%d",
                            &width, &height) == 2) {
                EXPECT_TRUE(even(width) && even(height)) << width << " x " << height;
            } else if (std::sscanf(line.c_str(), "char id=%d x=%d y=%d", &id, &x, &y) == 3) {
                // The "chars count=" line is not counted as a glyph, because its "s" does not
                // match the "id=" that the pattern expects after "char".
                ++glyphs;
                EXPECT_TRUE(even(x) && even(y))
                    << "U+" << std::hex << id << std::dec << " at " << x << ", " << y;
            }
        }
        // Without this, a file whose lines match neither pattern would pass with nothing checked.
        EXPECT_GT(glyphs, 0);
    }
}

TEST_F(Content, EveryPreloadedImageHasAReadableSize) {
    for (const char* image : PRELOADED_IMAGES) {
        std::optional<std::vector<std::uint8_t>> bytes = FileUtils::shared().readBytes(image);
        ASSERT_TRUE(bytes) << image;
        std::optional<ImageSize> size = readImageSize(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        // Any size that can be read will do here; the 2048 limit is asked of the sheets alone.
        EXPECT_TRUE(size) << image;
    }
}

// Layouts name pictures by frame or by file and fonts by file: each must resolve.
TEST_F(Content, EveryPictureAndFontALayoutNamesExists) {
    std::vector<std::string> layouts;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(resourcePath("res/csb"))) {
        if (entry.path().extension() == ".csb") {
            layouts.push_back(entry.path().string());
        }
    }
    // Directory iteration has no set order, so sorting makes failures come out in the same order
    // on every machine.
    std::sort(layouts.begin(), layouts.end());
    // Only a string under one of these keys counts as a resource name. A new layout property that
    // names a picture or font must be added here, or its value goes unchecked.
    const std::set<std::string> keys = {"frame", "image", "normal", "pressed", "disabled", "font"};
    for (const std::string& layout : layouts) {
        std::optional<std::string> text = FileUtils::shared().readFile(layout);
        ASSERT_TRUE(text) << layout;
        rapidjson::Document document;
        // Despite the extension, these layouts are JSON text.
        document.Parse(text->c_str());
        ASSERT_FALSE(document.HasParseError()) << layout;
        // Walks the tree with its own stack instead of recursion, so names are found at any depth.
        // The pointers lead into `document`, which must stay alive and unchanged until the stack
        // is empty.
        std::vector<const rapidjson::Value*> pending = {&document};
        while (!pending.empty()) {
            const rapidjson::Value* value = pending.back();
            pending.pop_back();
            if (value->IsArray()) {
                for (const auto& item : value->GetArray()) {
                    pending.push_back(&item);
                }
                continue;
            }
            // Numbers, booleans and strings under other keys are pushed too, and end here because
            // nothing lies below them.
            if (!value->IsObject()) {
                continue;
            }
            for (const auto& member : value->GetObject()) {
                if (member.value.IsString() && keys.contains(member.name.GetString())) {
                    std::string name = member.value.GetString();
                    // An empty name passes as no picture at all. Otherwise either a loaded frame
                    // or a file is enough, whichever key held the name.
                    bool found = name.empty() || SpriteFrameCache::shared().contains(name) ||
                                 FileUtils::shared().exists(name);
                    EXPECT_TRUE(found) << layout << " names \"" << name << "\"";
                } else {
                    pending.push_back(&member.value);
                }
            }
        }
    }
}

// Lame writes an MPEG-1 layer III frame first; an ID3 tag may come before it.
TEST_F(Content, EverySoundIsAnMp3File) {
    for (const char* sound : SOUNDS) {
        std::string path = std::string("res/sound/") + sound + ".mp3";
        std::optional<std::vector<std::uint8_t>> bytes = FileUtils::shared().readBytes(path);
        ASSERT_TRUE(bytes) << path;
        std::size_t at = 0;
        if (bytes->size() > 10 && std::equal(bytes->begin(), bytes->begin() + 3, "ID3")) {
            // The tag's header takes 10 bytes, and its bytes 6 to 9 hold the length of the rest,
            // seven bits in each. Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at
            // 267.
            at = 10 + ((std::size_t((*bytes)[6]) << 21) | (std::size_t((*bytes)[7]) << 14) |
                       (std::size_t((*bytes)[8]) << 7) | std::size_t((*bytes)[9]));
        }
        // A tag that claims more bytes than the file holds fails here, before the lines below
        // index past the end.
        ASSERT_GT(bytes->size(), at + 4) << path;
        // A frame opens with eleven set bits: all of the first byte and the top three of the
        // second. A second byte of 0xFB passes, and its next two pairs of bits give version 3,
        // which stands for MPEG-1, and layer 1, which stands for layer III.
        bool sync = (*bytes)[at] == 0xFF && ((*bytes)[at + 1] & 0xE0) == 0xE0;
        int version = ((*bytes)[at + 1] >> 3) & 0x3;
        int layer = ((*bytes)[at + 1] >> 1) & 0x3;
        EXPECT_TRUE(sync && version == 3 && layer == 1) << path << " is not MPEG-1 layer III";
        // A few kilobits of real sound, not an empty frame.
        EXPECT_GT(bytes->size(), 800u) << path;
    }
}

// Score labels count up digit by digit: equal advances keep the number from jittering.
TEST_F(Content, EveryFontHasTheScoreCharactersWithEvenDigits) {
    for (const char* path : FONTS) {
        SCOPED_TRACE(path);
        BitmapFont* font = BitmapFontCache::shared().font(path);
        ASSERT_NE(font, nullptr);
        for (char32_t c : std::u32string(U"0123456789+-x/:")) {
            const Glyph* glyph = font->glyph(c);
            // Being an ASSERT, this also covers the digit lookups after the loop, which use the
            // glyph without a null check.
            ASSERT_NE(glyph, nullptr) << "U+" << std::hex << unsigned(c);
            EXPECT_GT(glyph->rect.size.width, 0);
        }
        float digitAdvance = font->glyph(U'0')->advance;
        for (char32_t digit = U'1'; digit <= U'9'; ++digit) {
            // The comparison is exact. If 0 advanced by 24 and 1 by 20, a label going from 10 to
            // 11 would shrink by 4 and shift.
            EXPECT_EQ(font->glyph(digit)->advance, digitAdvance);
        }
        EXPECT_GT(font->measure("0123").width, 0);
    }
}

}  // namespace
}  // namespace eng
