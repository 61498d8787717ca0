// The cell colours as the committed pixels show them: six colours that stay apart in lightness
// for players who tell hues apart poorly.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"

namespace eng {
namespace {

class CellColours : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_ROOT);
        SpriteFrameCache::shared().addSpriteSheet("res/csb/cube.plist");
    }
    void TearDown() override {
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        ReleasePool::shared().drain();
        FileUtils::shared().setResourceRoot("");
    }
};

// The faces' mean L* lie at least 6 apart, read from the sheet itself so that any change of the
// art is checked.
TEST_F(CellColours, DifferInLightness) {
    std::string sheet = std::string(TAVOLIN_RESOURCE_ROOT) + "/res/csb/cube.png";
    cairo_surface_t* image = cairo_image_surface_create_from_png(sheet.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    std::vector<double> lightness;
    for (int colour = 1; colour <= 6; ++colour) {
        SpriteFrame* frame =
            SpriteFrameCache::shared().find("cube_" + std::to_string(colour) + ".png");
        ASSERT_NE(frame, nullptr);
        const Rect& r = frame->rect();
        // A band across the lower face, clear of the mark and the highlight.
        double sum = 0;
        int count = 0;
        for (int y = int(r.origin.y + r.size.height * 0.72); y < r.origin.y + r.size.height * 0.8;
             ++y) {
            for (int x = int(r.origin.x + r.size.width * 0.2); x < r.origin.x + r.size.width * 0.8;
                 ++x) {
                std::uint32_t word =
                    *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                double luminance = 0.2126 * linear(((word >> 16) & 0xFF) / 255.0) +
                                   0.7152 * linear(((word >> 8) & 0xFF) / 255.0) +
                                   0.0722 * linear((word & 0xFF) / 255.0);
                sum += 116 * std::cbrt(luminance) - 16;
                ++count;
            }
        }
        lightness.push_back(sum / count);
    }
    cairo_surface_destroy(image);
    for (std::size_t a = 0; a < lightness.size(); ++a) {
        for (std::size_t b = a + 1; b < lightness.size(); ++b) {
            EXPECT_GE(std::abs(lightness[a] - lightness[b]), 6.0)
                << "colours " << a + 1 << " (L* " << lightness[a] << ") and " << b + 1 << " (L* "
                << lightness[b] << ")";
        }
    }
}

}  // namespace
}  // namespace eng
