#include "engine/backend/software/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/software/image_decoding.h"
#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "tests/engine/backend/software/picture.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::near;
using testing::Picture;
using testing::pixelTexture;
using testing::quadOver;
using testing::Rgb;

constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};
constexpr Rgb BLACK{0, 0, 0};

class SoftwareShot : public ::testing::Test {
  protected:
    void TearDown() override { ReleasePool::shared().drain(); }

    // Renders and reads the picture back.
    std::string shoot(const DrawList& list, Size visible, int width, int height) {
        std::string path = dir.file("shot.png");
        EXPECT_TRUE(renderDrawListToPng(list, visible, width, height, path));
        return path;
    }

    testing::TempDirectory dir;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

class SolidQuadPlacement : public SoftwareShot,
                           public ::testing::WithParamInterface<PictureSize> {};

// The world rectangle x 100..300, y 100..200 of a 400 × 400 world: in the picture y grows
// downwards, so the quad covers the lower middle band.
TEST_P(SolidQuadPlacement, CoversExactlyItsMappedRectangle) {
    const auto [width, height] = GetParam();
    DrawList list;
    list.add(quadOver(Rect(100, 100, 200, 100), RED));
    Picture picture(shoot(list, {400, 400}, width, height));
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), width);
    ASSERT_EQ(picture.height(), height);

    const float sx = width / 400.0f, sy = height / 400.0f;
    const int left = int(100 * sx), right = int(300 * sx);
    const int top = height - int(200 * sy), bottom = height - int(100 * sy);
    EXPECT_EQ(picture.at((left + right) / 2, (top + bottom) / 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.at(left + 2, top + 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.at(right - 3, bottom - 3), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.at(left - 3, (top + bottom) / 2), BLACK) << "left of the quad";
    EXPECT_EQ(picture.at(right + 3, (top + bottom) / 2), BLACK) << "right of the quad";
    EXPECT_EQ(picture.at((left + right) / 2, top - 3), BLACK) << "above the quad";
    EXPECT_EQ(picture.at((left + right) / 2, bottom + 3), BLACK) << "below the quad";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SolidQuadPlacement,
                         ::testing::Values(PictureSize{400, 400}, PictureSize{200, 200},
                                           PictureSize{400, 200}, PictureSize{120, 360}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

struct BlendCase {
    const char* name = "";
    Color4B texel;
    Color4B tint;
    Rgb expected;
};

class TexturedQuadBlending : public SoftwareShot,
                             public ::testing::WithParamInterface<BlendCase> {};

// A textured quad over a blue background: the texel times the tint, mixed by the product of the
// two alphas.
TEST_P(TexturedQuadBlending, MultipliesTheTintAndMixesByAlpha) {
    const BlendCase& row = GetParam();
    Texture* texture = pixelTexture(2, 2, {row.texel, row.texel, row.texel, row.texel});
    DrawList list;
    list.add(quadOver(Rect(0, 0, 100, 100), BLUE));
    list.add(quadOver(Rect(20, 20, 60, 60), row.tint, texture));
    Picture picture(shoot(list, {100, 100}, 100, 100));
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(near(picture.at(50, 50), row.expected))
        << "expected " << row.expected << ", got " << picture.at(50, 50);
    EXPECT_EQ(picture.at(5, 5), (Rgb{0, 0, 255})) << "the background outside the quad";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TexturedQuadBlending,
    ::testing::Values(
        BlendCase{
            "OpaqueWhiteTintedOrange", {255, 255, 255, 255}, {255, 128, 0, 255}, {255, 128, 0}},
        BlendCase{
            "HalfTransparentWhite", {255, 255, 255, 255}, {255, 255, 255, 128}, {128, 128, 255}},
        BlendCase{
            "HalfTransparentTintOfRed", {255, 0, 0, 255}, {255, 255, 255, 128}, {128, 0, 127}},
        BlendCase{"HalfTransparentTexel", {255, 0, 0, 128}, {255, 255, 255, 255}, {128, 0, 127}},
        BlendCase{"TransparentTexel", {255, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 255}},
        BlendCase{"InvisibleTint", {255, 0, 0, 255}, {255, 255, 255, 0}, {0, 0, 255}},
        BlendCase{"TintAndTexelHalves", {255, 255, 255, 128}, {0, 255, 0, 128}, {0, 64, 191}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrientationCase {
    const char* name = "";
    Rect uv;
    // What the picture's top-left, top-right, bottom-left and bottom-right quarters show.
    Rgb quarters[4];
};

class TextureOrientation : public SoftwareShot,
                           public ::testing::WithParamInterface<OrientationCase> {};

// The texture's first row is its top: a texture of four coloured quarters keeps them in their
// corners, and a mirrored texture area swaps them. SDL's software triangle blitter spreads
// texture coordinates over width − 1 texels, so a side of 2 texels would show only its first:
// the quarters are 4 × 4 texels each.
TEST_P(TextureOrientation, KeepsTheTexelsInTheirCorners) {
    const OrientationCase& row = GetParam();
    const Color4B colours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<Color4B> texels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            texels.push_back(colours[(y / 4) * 2 + x / 4]);
        }
    }
    Texture* texture = pixelTexture(8, 8, texels);
    DrawList list;
    list.add(quadForRect(AffineTransform::identity(), Rect(0, 0, 400, 400), texture, row.uv,
                         {255, 255, 255, 255}));
    Picture picture(shoot(list, {400, 400}, 400, 400));
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.at(100, 100), row.quarters[0]);
    EXPECT_EQ(picture.at(300, 100), row.quarters[1]);
    EXPECT_EQ(picture.at(100, 300), row.quarters[2]);
    EXPECT_EQ(picture.at(300, 300), row.quarters[3]);
}

constexpr Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255};
INSTANTIATE_TEST_SUITE_P(
    Areas, TextureOrientation,
    ::testing::Values(OrientationCase{"Plain", {0, 0, 1, 1}, {R, G, B, W}},
                      OrientationCase{"MirroredX", {1, 0, -1, 1}, {G, R, W, B}},
                      OrientationCase{"MirroredY", {0, 1, 1, -1}, {B, W, R, G}}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel-sized textured quad keeps its texels in both of its triangles. SDL 2.26's software
// renderer mis-maps one triangle of large quads split along the other diagonal: popup panels came
// out sheared.
TEST_F(SoftwareShot, LargeTexturedQuadKeepsItsTexelsInBothTriangles) {
    const Color4B colours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<Color4B> texels;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            texels.push_back(colours[(y / 512) * 2 + x / 512]);
        }
    }
    Texture* texture = pixelTexture(1024, 1024, texels);
    DrawList list;
    list.add(quadForRect(AffineTransform::identity(), Rect(40, 300, 900, 1000), texture,
                         Rect(0, 0, 1, 1), {255, 255, 255, 255}));
    Picture picture(shoot(list, {984, 1688}, 984, 1688));
    ASSERT_TRUE(picture.loaded());
    // Picture rows grow downwards: the quad spans rows 388..1388 and columns 40..940.
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    for (int inset : {20, 200, 400}) {
        EXPECT_EQ(picture.at(40 + inset, 388 + inset), red) << inset;
        EXPECT_EQ(picture.at(940 - inset, 388 + inset), green) << inset;
        EXPECT_EQ(picture.at(40 + inset, 1388 - inset), blue) << inset;
        EXPECT_EQ(picture.at(940 - inset, 1388 - inset), white) << inset;
    }
}

// A square turned by 45 degrees about its centre is a diamond: its old corners' directions are
// now outside it, its axes reach further than its half side.
TEST_F(SoftwareShot, RotatedQuadIsADiamond) {
    const float angle = 45 * 3.14159265f / 180;
    const float c = std::cos(angle), s = std::sin(angle);
    const AffineTransform toWorld{c, -s, s, c, 200, 200};
    DrawList list;
    list.add(quadForRect(toWorld, Rect(-100, -100, 200, 200), nullptr, Rect(0, 0, 1, 1), RED));
    Picture picture(shoot(list, {400, 400}, 400, 400));
    ASSERT_TRUE(picture.loaded());
    const Rgb red{255, 0, 0};
    // Half the diagonal is 141 units.
    EXPECT_EQ(picture.at(200, 200), red);
    EXPECT_EQ(picture.at(200, 200 - 135), red);
    EXPECT_EQ(picture.at(200 + 135, 200), red);
    EXPECT_EQ(picture.at(200 - 135, 200), red);
    EXPECT_EQ(picture.at(200, 200 + 135), red);
    EXPECT_EQ(picture.at(200 - 90, 200 - 90), BLACK);
    EXPECT_EQ(picture.at(200 + 90, 200 + 90), BLACK);
    EXPECT_EQ(picture.at(200 + 90, 200 - 90), BLACK);
}

// A texture the default loader made knows only its file: the painter decodes the file itself.
TEST_F(SoftwareShot, UndecodedTextureIsReadFromItsFile) {
    std::string file = dir.file("green.png");
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 0, 255));
        ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
        SDL_FreeSurface(surface);
    }
    Texture* fromFile = Texture::create(file, 4, 4);
    Texture* decoded = loadDecodedTexture(file);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->pixels().size(), 4u * 4 * 4);
    EXPECT_EQ(decoded->pixels()[1], 200) << "the green byte of the first pixel";

    DrawList list;
    list.add(quadOver(Rect(0, 0, 50, 100), {255, 255, 255, 255}, fromFile));
    list.add(quadOver(Rect(50, 0, 50, 100), {255, 255, 255, 255}, decoded));
    Picture picture(shoot(list, {100, 100}, 100, 100));
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.at(25, 50), (Rgb{0, 200, 0}));
    EXPECT_EQ(picture.at(75, 50), (Rgb{0, 200, 0}));
}

TEST_F(SoftwareShot, RefusesPicturesItCannotMake) {
    struct Case {
        const char* name;
        Size visible;
        int width, height;
        std::string path;
    };
    const Case cases[] = {
        {"no width", {100, 100}, 0, 100, dir.file("a.png")},
        {"no visible area", {0, 100}, 100, 100, dir.file("b.png")},
        {"a folder that does not exist", {100, 100}, 10, 10, dir.file("none/c.png")},
    };
    for (const Case& row : cases) {
        LogCapture log;
        EXPECT_FALSE(renderDrawListToPng(DrawList(), row.visible, row.width, row.height, row.path))
            << row.name;
        EXPECT_TRUE(log.contains("shot:")) << row.name;
    }
}

}  // namespace
}  // namespace eng
