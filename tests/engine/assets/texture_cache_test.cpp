/*
 * Checks TextureCache: how a name becomes a texture, how often files are loaded, and who holds the
 * result. The default loader takes only the size from the image header and leaves the pixels
 * empty, while setLoader lets a backend supply its own loading. Tests use the plain asset fixture,
 * whose clean-up also resets the loader, so a replaced loader does not reach the next test.
 */
#include "engine/assets/texture_cache.h"

#include <gtest/gtest.h>

#include "engine/assets/image_size.h"
#include "engine/core/log.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using Textures = testing::AssetTest;
using testing::jpegHeader;
using testing::pngHeader;

TEST_F(Textures, DefaultLoaderReadsTheSizeFromTheHeader) {
    root.write("res/csb/BG9/logo.png", pngHeader(300, 120));
    root.write("res/csb/BG9/bg_x2.0.jpg", jpegHeader(984, 1688));
    FileUtils::shared().addSearchPath("res");
    Texture* png = TextureCache::shared().texture("csb/BG9/logo.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->path(), root.file("res/csb/BG9/logo.png"));
    EXPECT_EQ((ImageSize{png->width(), png->height()}), (ImageSize{300, 120}));
    EXPECT_TRUE(png->pixels().empty());
    Texture* jpeg = TextureCache::shared().texture("res/csb/BG9/bg_x2.0.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ((ImageSize{jpeg->width(), jpeg->height()}), (ImageSize{984, 1688}));
}

TEST_F(Textures, LoadsOnceForEveryNameOfTheSameFile) {
    root.write("res/a.png", pngHeader(4, 4));
    FileUtils::shared().addSearchPath("res");
    int loads = 0;
    // Counts the calls and then hands over to the default header reader, so loading itself is
    // unchanged. The lambda refers to the local counter and must not be called once this test has
    // ended.
    TextureCache::shared().setLoader([&](const std::string& fullPath) {
        ++loads;
        return TextureCache::loadImageHeader(fullPath);
    });
    Texture* first = TextureCache::shared().texture("a.png");
    ReleasePool::shared().drain();
    // The search path, the root and the full path all lead to one file, so the cache must compare
    // resolved paths; otherwise the loader would run again.
    EXPECT_EQ(TextureCache::shared().texture("res/a.png"), first);
    EXPECT_EQ(TextureCache::shared().texture(root.file("res/a.png")), first);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first->referenceCount(), 1u) << "held by the cache alone";
}

TEST_F(Textures, MissingOrNonImageFilesGiveNullAndALogLine) {
    root.write("fake.png", "GIF89a, whatever the name says");
    // Twenty bytes end right after the width (8 + 4 + 4 + 4), so the signature is valid but the
    // height is missing.
    root.write("short.png", pngHeader(4, 4).substr(0, 20));
    LogCapture log;
    for (const char* name : {"absent.png", "fake.png", "short.png"}) {
        SCOPED_TRACE(name);
        // Clearing makes each name find its own message, not one from an earlier pass.
        log.clear();
        EXPECT_EQ(TextureCache::shared().texture(name), nullptr);
        EXPECT_TRUE(log.contains(name));
    }
}

TEST_F(Textures, ABackendLoaderReplacesTheDefaultUntilReset) {
    root.write("a.png", pngHeader(4, 4));
    root.write("b.png", pngHeader(2, 2));
    TextureCache::shared().setLoader([](const std::string& fullPath) {
        Texture* texture = Texture::create(fullPath, 1, 1);
        texture->setPixels({255, 0, 0, 255});
        return texture;
    });
    Texture* decoded = TextureCache::shared().texture("a.png");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixels().size(), 4u);

    TextureCache::shared().setLoader({});
    // A file not requested before is needed here, since a cached texture would not show which
    // loader is active.
    Texture* plain = TextureCache::shared().texture("b.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width(), 2);
    EXPECT_TRUE(plain->pixels().empty());
}

TEST_F(Textures, RemoveAllDropsOnlyTheCachesHold) {
    root.write("a.png", pngHeader(4, 4));
    Texture* texture = TextureCache::shared().texture("a.png");
    ReleasePool::shared().drain();
    // Without this reference removeAll() would free the texture, and reading its count afterwards
    // would touch a dead object.
    texture->retain();
    TextureCache::shared().removeAll();
    EXPECT_EQ(texture->referenceCount(), 1u);
    // An emptied cache can load the same file again, even while the old texture is still held
    // elsewhere.
    EXPECT_NE(TextureCache::shared().texture("a.png"), nullptr);
    texture->release();
}

}  // namespace
}  // namespace eng
