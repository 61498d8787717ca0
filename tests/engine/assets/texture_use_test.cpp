#include "engine/assets/texture_use.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/assets/animation_cache.h"
#include "engine/assets/bitmap_font_cache.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using testing::pngHeader;

constexpr const char* SHEET = R"({
  "image": "sheet.png",
  "frames": {
    "a.png": {"x": 0, "y": 0, "w": 8, "h": 8},
    "b.png": {"x": 8, "y": 0, "w": 8, "h": 8}
  }
})";

class TextureUse : public testing::AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        root.write("sheet.plist", SHEET);
        root.write("sheet.png", pngHeader(16, 8));
        root.write("picture.png", pngHeader(4, 4));
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("sheet.plist"));
        ReleasePool::shared().drain();
    }
    static Texture* sheet() { return SpriteFrameCache::shared().find("a.png")->texture(); }
};

// Each row builds the holders of one texture, as the game leaves them, and says whether a
// backend must keep the texture ready to draw. `held` collects what the row's stand-in nodes
// hold, given back after the check.
TEST_F(TextureUse, OnlyHoldsBeyondTheTextureAndFrameCachesCount) {
    using Held = std::vector<Ref*>;
    auto hold = [](Held& held, Ref* object) {
        object->retain();
        held.push_back(object);
    };
    struct Case {
        const char* name;
        std::function<Texture*(Held&)> arrange;
        bool inUse;
    };
    const Case cases[] = {
        {"a sheet whose frames nothing else holds", [](Held&) { return sheet(); }, false},
        {"a sheet with one frame on a sprite",
         [&](Held& held) {
             hold(held, SpriteFrameCache::shared().find("b.png"));
             return sheet();
         },
         true},
        {"a sheet with a frame in a cached animation",
         [](Held&) {
             AnimationCache::shared().add(
                 "exit", Animation::create({SpriteFrameCache::shared().find("a.png")}, 0.1f));
             return sheet();
         },
         true},
        {"a sheet held directly by a node",
         [&](Held& held) {
             hold(held, sheet());
             return sheet();
         },
         true},
        {"an image whose whole-image frame nothing else holds",
         [](Held&) { return SpriteFrameCache::shared().frameForImage("picture.png")->texture(); },
         false},
        {"an image on a sprite",
         [&](Held& held) {
             SpriteFrame* frame = SpriteFrameCache::shared().frameForImage("picture.png");
             hold(held, frame);
             return frame->texture();
         },
         true},
        {"an image only the texture cache keeps",
         [](Held&) { return TextureCache::shared().texture("picture.png"); }, false},
        {"a label's texture in no cache",
         [&](Held& held) {
             Texture* label = Texture::create("", 4, 2);
             hold(held, label);
             return label;
         },
         true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Held held;
        Texture* texture = row.arrange(held);
        ReleasePool::shared().drain();
        ASSERT_NE(texture, nullptr);
        // The caller's own reference, as a painter keeps one.
        texture->retain();
        EXPECT_EQ(isTextureInUse(*texture, 1), row.inUse);
        texture->release();
        for (Ref* object : held) {
            object->release();
        }
        // Back to a sheet that only the caches hold, for the next row.
        clearCaches();
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("sheet.plist"));
        ReleasePool::shared().drain();
    }
}

// A bitmap font is looked up by its labels whenever their text changes, so its page must stay
// ready as long as the font is cached, like an animation's frames.
TEST_F(TextureUse, ACachedBitmapFontKeepsItsPageInUse) {
    root.write("digits.fnt",
               "info face=\"digits\" size=32\ncommon lineHeight=32 base=26 scaleW=4 scaleH=4 "
               "pages=1\npage id=0 file=\"picture.png\"\nchars count=1\nchar id=48 x=0 y=0 "
               "width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n");
    ASSERT_NE(BitmapFontCache::shared().font("digits.fnt"), nullptr);
    ReleasePool::shared().drain();
    Texture* page = TextureCache::shared().texture("picture.png");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(isTextureInUse(*page, 0));

    BitmapFontCache::shared().removeAll();
    ReleasePool::shared().drain();
    EXPECT_FALSE(isTextureInUse(*page, 0));
}

}  // namespace
}  // namespace eng
