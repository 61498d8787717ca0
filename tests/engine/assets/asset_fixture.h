// Shared set-up of the asset tests: a resource root in a fresh directory, empty caches before
// and after, and image files made of nothing but a valid header.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/bitmap_font_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/temp_directory.h"

namespace eng::testing {

inline std::string bigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(char((value >> shift) & 0xFF));
    }
    return out;
}

// The signature and the IHDR chunk of an 8-bit RGBA image; the CRC is not checked by readers
// of the size, so it is left zero.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// Start of image, a JFIF segment, then a start-of-frame segment of the given kind.
inline std::string jpegHeader(std::uint32_t width, std::uint32_t height,
                              std::uint8_t frameMarker = 0xC0) {
    std::string jfif = std::string("\xFF\xE0", 2) + bigEndian(16, 2) + std::string("JFIF\0", 5) +
                       std::string("\x01\x01\x00\x00\x01\x00\x01\x00\x00", 9);
    std::string frame = std::string("\xFF", 1) + char(frameMarker) + bigEndian(17, 2) + "\x08" +
                        bigEndian(height, 2) + bigEndian(width, 2) + "\x03" +
                        std::string(9, '\x01');
    return std::string("\xFF\xD8", 2) + jfif + frame;
}

class AssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearCaches();
        FileUtils::shared().setResourceRoot(root.path());
        FileUtils::shared().setSearchPaths({});
    }
    void TearDown() override {
        clearCaches();
        FileUtils::shared().setResourceRoot("");
        FileUtils::shared().setSearchPaths({});
    }
    static void clearCaches() {
        AnimationCache::shared().removeAll();
        BitmapFontCache::shared().removeAll();
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        TextureCache::shared().setLoader({});
        ReleasePool::shared().drain();
    }

    TempDirectory root;
};

}  // namespace eng::testing
