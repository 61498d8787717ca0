/*
 * Checks SpriteFrameCache, which maps frame names from JSON sheets to rectangles on a shared
 * texture and also makes whole-image frames from single files. The fixture puts a sheet and its
 * image in res/csb, and tests load them by different names. Sheets pass through two levels of
 * checks: a broken sheet is refused entirely, while a broken frame is dropped alone. Other tests
 * cover which frame wins when a name is repeated, and which references remain once the release
 * pool is drained.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using testing::pngHeader;

// The image is named relative to the sheet: "cube.png" lies neither in the root nor in "res", so
// it is found only beside the sheet in res/csb. The width of 120.5 checks that fractions survive
// loading.
constexpr const char* CUBE_SHEET = R"({
  "image": "cube.png",
  "frames": {
    "cube_1.png": {"x": 0, "y": 0, "w": 114, "h": 114},
    "cube_3.png": {"x": 114, "y": 0, "w": 114, "h": 114},
    "cube_fra.png": {"x": 0, "y": 114, "w": 120.5, "h": 14}
  }
})";

class SpriteFrames : public testing::AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        root.write("res/csb/cube.plist", CUBE_SHEET);
        root.write("res/csb/cube.png", pngHeader(256, 128));
        // With this path "csb/cube.plist" and "res/csb/cube.plist" name the same file. It must
        // follow the base set-up, which empties the search paths.
        FileUtils::shared().addSearchPath("res");
    }
    SpriteFrameCache& cache = SpriteFrameCache::shared();
};

TEST_F(SpriteFrames, SheetFramesAreFoundWithTheirRects) {
    ASSERT_TRUE(cache.addSpriteSheet("res/csb/cube.plist"));
    const std::pair<const char*, Rect> expected[] = {
        {"cube_1.png", Rect(0, 0, 114, 114)},
        {"cube_3.png", Rect(114, 0, 114, 114)},
        {"cube_fra.png", Rect(0, 114, 120.5f, 14)},
    };
    for (const auto& [name, rect] : expected) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = cache.find(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rect(), rect);
        EXPECT_EQ(frame->texture()->path(), root.file("res/csb/cube.png"));
        EXPECT_EQ(frame->texture()->width(), 256);
    }
    // Frames of one sheet share a single texture object instead of loading the image for each
    // frame.
    EXPECT_EQ(cache.find("cube_1.png")->texture(), cache.find("cube_3.png")->texture());
}

TEST_F(SpriteFrames, AMissingFrameLogsOnceAndYieldsNull) {
    ASSERT_TRUE(cache.addSpriteSheet("csb/cube.plist"));
    // The capture starts after the sheet is loaded, so the count below covers the lookup alone.
    LogCapture log;
    EXPECT_EQ(cache.find("cube_9.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cube_9.png"));
    // A failed lookup must not leave an entry behind under the name it was asked for.
    EXPECT_FALSE(cache.contains("cube_9.png"));
    EXPECT_TRUE(cache.contains("cube_3.png"));
}

// The loading scene asks for the popup sheet twice.
TEST_F(SpriteFrames, ASheetLoadedTwiceKeepsOneCopy) {
    ASSERT_TRUE(cache.addSpriteSheet("res/csb/cube.plist"));
    SpriteFrame* first = cache.find("cube_3.png");
    ReleasePool::shared().drain();
    LogCapture log;
    // These calls reach the same file through the search path and by its full path. Both report
    // success, since the sheet's frames are available, but neither may rebuild them.
    EXPECT_TRUE(cache.addSpriteSheet("csb/cube.plist"));
    EXPECT_TRUE(cache.addSpriteSheet(root.file("res/csb/cube.plist")));
    EXPECT_EQ(cache.find("cube_3.png"), first);
    // Only the cache holds the frame; a repeated load that retained it again would give 2.
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_TRUE(log.lines().empty()) << "no duplicate warnings for the same sheet";
}

TEST_F(SpriteFrames, AFrameNameFromASecondSheetKeepsTheFirstFrame) {
    root.write("res/csb/other.plist",
               R"({"image": "cube.png", "frames": {"cube_3.png": {"x": 0, "y": 0, "w": 1, "h": 1},
                   "only_here.png": {"x": 1, "y": 1, "w": 2, "h": 2}}})");
    ASSERT_TRUE(cache.addSpriteSheet("res/csb/cube.plist"));
    LogCapture log;
    ASSERT_TRUE(cache.addSpriteSheet("res/csb/other.plist"));
    // The first sheet's rectangle stays, not the 1 by 1 one, and the clash is logged. The second
    // sheet's other frames are still added.
    EXPECT_EQ(cache.find("cube_3.png")->rect(), Rect(114, 0, 114, 114));
    EXPECT_TRUE(cache.contains("only_here.png"));
    EXPECT_TRUE(log.contains("cube_3.png"));
}

struct BadSheetCase {
    const char* name;
    const char* content;
    const char* logFragment;
};

TEST_F(SpriteFrames, AnUnusableSheetLogsAndAddsNothing) {
    // The fragment tells which check refused the sheet, so a row cannot pass by failing for
    // another reason. The last row has valid JSON and fails only because its image does not exist.
    const BadSheetCase cases[] = {
        {"not json", "<plist><dict/></plist>", "not valid JSON"},
        {"truncated", R"({"image": "cube.png", "frames": {"a.png": {"x": 0)", "not valid JSON"},
        {"array root", "[]", "root is not an object"},
        {"no image", R"({"frames": {}})", "\"image\""},
        {"image not a string", R"({"image": 3, "frames": {}})", "\"image\""},
        {"frames not an object", R"({"image": "cube.png", "frames": []})", "\"frames\""},
        {"image missing", R"({"image": "gone.png", "frames": {}})", "gone.png"},
    };
    for (const BadSheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        root.write("res/bad.plist", c.content);
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteSheet("res/bad.plist"));
        EXPECT_TRUE(log.contains(c.logFragment));
        // The message must also give the resolved path of the sheet, so that a reader of the log
        // can find the file.
        EXPECT_TRUE(log.contains(root.file("res/bad.plist")));
    }
    LogCapture log;
    EXPECT_FALSE(cache.addSpriteSheet("res/absent.plist"));
    EXPECT_TRUE(log.contains("res/absent.plist"));
}

TEST_F(SpriteFrames, BadFramesAreLeftOutAndTheRestKept) {
    // The good frame covers the whole 256 by 128 image, so touching the edges is allowed. The next
    // two go over by one: 200 + 57 = 257 in width and 120 + 9 = 129 in height. A number written as
    // text is refused, not converted.
    root.write("res/mixed.plist", R"({"image": "csb/cube.png", "frames": {
        "good.png": {"x": 0, "y": 0, "w": 256, "h": 128},
        "wider_than_image.png": {"x": 200, "y": 0, "w": 57, "h": 10},
        "below_image.png": {"x": 0, "y": 120, "w": 10, "h": 9},
        "negative.png": {"x": -1, "y": 0, "w": 10, "h": 10},
        "empty.png": {"x": 0, "y": 0, "w": 0, "h": 10},
        "no_height.png": {"x": 0, "y": 0, "w": 10},
        "text.png": {"x": "0", "y": 0, "w": 10, "h": 10},
        "not_object.png": [0, 0, 10, 10]}})");
    LogCapture log;
    // Seven rejected frames still leave the sheet loaded, so the result is true.
    ASSERT_TRUE(cache.addSpriteSheet("res/mixed.plist"));
    EXPECT_TRUE(cache.contains("good.png"));
    for (const char* bad : {"wider_than_image.png", "below_image.png", "negative.png", "empty.png",
                            "no_height.png", "text.png", "not_object.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(cache.contains(bad));
        EXPECT_TRUE(log.contains(bad));
    }
}

TEST_F(SpriteFrames, AnImageFileIsOneWholeFrame) {
    root.write("res/csb/BG9/tut_1.png", pngHeader(500, 300));
    SpriteFrame* frame = cache.frameForImage("csb/BG9/tut_1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect(), Rect(0, 0, 500, 300));
    // Another name for the same file must give the same frame object, so the lookup goes by the
    // resolved file and not by the text passed in.
    EXPECT_EQ(cache.frameForImage("res/csb/BG9/tut_1.png"), frame);
    EXPECT_FALSE(cache.contains("csb/BG9/tut_1.png")) << "image frames are not named frames";
    LogCapture log;
    EXPECT_EQ(cache.frameForImage("csb/BG9/none.png"), nullptr);
    EXPECT_TRUE(log.contains("none.png"));
}

TEST_F(SpriteFrames, AddedFrameReplacesAndReleasesTheOldOne) {
    Texture* texture = Texture::create("made", 10, 10);
    SpriteFrame* first = SpriteFrame::create(texture, Rect(0, 0, 5, 5));
    SpriteFrame* second = SpriteFrame::create(texture, Rect(5, 5, 5, 5));
    // The test holds the first frame itself, so that it outlives its replacement and its count can
    // be checked.
    first->retain();
    cache.addFrame("hand.png", first);
    // Unlike a name clash between two sheets, where the earlier frame stays, addFrame lets the
    // later one win.
    cache.addFrame("hand.png", second);
    ReleasePool::shared().drain();
    EXPECT_EQ(cache.find("hand.png"), second);
    // Both counts are 1 for different reasons: the first frame has only the test's reference left,
    // the second only the cache's.
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_EQ(second->referenceCount(), 1u);
    // This gives back the last reference, so the first frame must not be used after it.
    first->release();
    cache.removeAll();
    EXPECT_FALSE(cache.contains("hand.png"));
}

}  // namespace
}  // namespace eng
