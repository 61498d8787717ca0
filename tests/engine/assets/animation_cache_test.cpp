/*
 * Checks how named animations get into the shared AnimationCache, from JSON files and from code,
 * and how bad input is reported. Animation files refer to sprite frames by name, so the fixture
 * loads a small sheet into SpriteFrameCache before a test adds animations. Each test then looks at
 * what the cache holds and at the log lines caught by LogCapture. The caches outlive a single
 * test, so the base fixture's clearing before and after is what keeps tests independent.
 */
#include "engine/assets/animation_cache.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using testing::pngHeader;

class Animations : public testing::AssetTest {
  protected:
    // The base set-up has to run first: it empties the caches and points FileUtils at root, which
    // is where "fx.plist" is looked up.
    void SetUp() override {
        AssetTest::SetUp();
        // A bare header is enough, as the default loader reads only the size. The three frames
        // fill the image exactly: f3.png ends at x = 20 + 10 = 30.
        root.write("fx.png", pngHeader(30, 10));
        root.write("fx.plist", R"({"image": "fx.png", "frames": {
            "f1.png": {"x": 0, "y": 0, "w": 10, "h": 10},
            "f2.png": {"x": 10, "y": 0, "w": 10, "h": 10},
            "f3.png": {"x": 20, "y": 0, "w": 10, "h": 10}}})");
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("fx.plist"));
    }
    AnimationCache& cache = AnimationCache::shared();
};

TEST_F(Animations, FileAnimationsUseTheCachedFramesInOrder) {
    root.write("fx_anim.json", R"({"animations": {
        "spin": {"delay": 0.05, "frames": ["f3.png", "f1.png", "f2.png", "f1.png"]},
        "still": {"delay": 1, "frames": ["f2.png"]}}})");
    ASSERT_TRUE(cache.addAnimations("fx_anim.json"));
    Animation* spin = cache.find("spin");
    ASSERT_NE(spin, nullptr);
    const SpriteFrameCache& frames = SpriteFrameCache::shared();
    // This compares pointers, so the animation must use the cache's own frame objects, in file
    // order and with the repeated f1.png kept.
    EXPECT_EQ(spin->frames(),
              (std::vector<SpriteFrame*>{frames.find("f3.png"), frames.find("f1.png"),
                                         frames.find("f2.png"), frames.find("f1.png")}));
    EXPECT_FLOAT_EQ(spin->delayPerFrame(), 0.05f);
    // The repeated frame counts again: 4 entries x 0.05 = 0.2.
    EXPECT_FLOAT_EQ(spin->duration(), 0.2f);
    ASSERT_NE(cache.find("still"), nullptr);
    EXPECT_EQ(cache.find("still")->frames().size(), 1u);
}

TEST_F(Animations, BadAnimationsAreLeftOutWithALogLine) {
    root.write("mixed.json", R"({"animations": {
        "good": {"delay": 0.1, "frames": ["f1.png"]},
        "zero_delay": {"delay": 0, "frames": ["f1.png"]},
        "no_delay": {"frames": ["f1.png"]},
        "no_frames": {"delay": 0.1, "frames": []},
        "unknown_frame": {"delay": 0.1, "frames": ["f1.png", "f9.png"]},
        "number_frame": {"delay": 0.1, "frames": [1]},
        "not_object": [0.1, "f1.png"]}})");
    LogCapture log;
    // The call succeeds although six of the seven entries are rejected; one bad animation does not
    // spoil its file.
    ASSERT_TRUE(cache.addAnimations("mixed.json"));
    EXPECT_TRUE(cache.contains("good"));
    for (const char* bad :
         {"zero_delay", "no_delay", "no_frames", "unknown_frame", "number_frame", "not_object"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(cache.contains(bad));
        EXPECT_TRUE(log.contains(bad));
    }
    // One unknown name rejects the whole animation, even with f1.png valid beside it, and the log
    // names the frame as well as the animation.
    EXPECT_TRUE(log.contains("f9.png"));
}

TEST_F(Animations, UnusableFilesAddNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"animations\": {\"a\": ", "not valid JSON"},
        {"[]", "\"animations\" object"},
        {"{\"animation\": {}}", "\"animations\" object"},
        {"{\"animations\": []}", "\"animations\" object"},
    };
    for (const auto& [content, fragment] : cases) {
        SCOPED_TRACE(content);
        root.write("bad.json", content);
        // A new capture in each pass keeps an earlier case's message from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(cache.addAnimations("bad.json"));
        EXPECT_TRUE(log.contains(fragment));
    }
    LogCapture log;
    EXPECT_FALSE(cache.addAnimations("absent.json"));
    EXPECT_TRUE(log.contains("absent.json"));
}

// The game screen registers the cells' clearing animations from code.
TEST_F(Animations, CodeRegisteredAnimationsAreFoundAndReplaced) {
    const SpriteFrameCache& frames = SpriteFrameCache::shared();
    Animation* first = Animation::create({frames.find("f1.png"), frames.find("f2.png")}, 0.025f);
    Animation* second = Animation::create({frames.find("f3.png")}, 0.025f);
    // This extra reference keeps the first animation alive after it is replaced, so its count can
    // still be read below.
    first->retain();
    cache.add("eliminateAnimation_1_a", first);
    cache.add("eliminateAnimation_1_a", second);
    // Draining gives up the references that create() left with the pool, so the counts show only
    // lasting holders.
    ReleasePool::shared().drain();
    EXPECT_EQ(cache.find("eliminateAnimation_1_a"), second);
    // The remaining reference is the test's own; a cache that kept the replaced animation would
    // make it 2.
    EXPECT_EQ(first->referenceCount(), 1u);
    first->release();

    LogCapture log;
    EXPECT_EQ(cache.find("eliminateAnimation_7_b"), nullptr);
    EXPECT_TRUE(log.contains("eliminateAnimation_7_b"));
}

}  // namespace
}  // namespace eng
