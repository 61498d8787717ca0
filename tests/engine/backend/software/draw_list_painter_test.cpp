#include "engine/backend/software/draw_list_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "tests/engine/backend/software/picture.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::pixelTexture;
using testing::quadOver;
using testing::Rgb;

// A painter on a software renderer over a small surface.
class Painter : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        painter = new DrawListPainter(renderer, SDL_PIXELFORMAT_RGBA32);
    }
    void TearDown() override {
        delete painter;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        ReleasePool::shared().drain();
    }

    // The colour the renderer's surface shows at (x, y), y down, once what was drawn is out.
    Rgb shown(int x, int y) {
        SDL_RenderFlush(renderer);
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + surface->pitch * y;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    DrawListPainter* painter = nullptr;
};

// The desktop's own way to textures: a sprite sheet and its PNG in the resource root, loaded by
// the default loader, which keeps no pixels, so that the painter decodes the file itself.
class PainterWithSheet : public Painter {
  protected:
    void SetUp() override {
        Painter::SetUp();
        FileUtils::shared().setResourceRoot(root.path());
        SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(red, root.file("sheet.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(red);
        root.write(
            "sheet.plist",
            R"({"image": "sheet.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 2, "h": 2}}})");
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("sheet.plist"));
        ReleasePool::shared().drain();
        frame = SpriteFrameCache::shared().find("a.png");
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override {
        AnimationCache::shared().removeAll();
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        FileUtils::shared().setResourceRoot("");
        Painter::TearDown();
    }
    DrawList sheetQuad() const {
        DrawList list;
        list.add(quadOver(Rect(0, 0, 64, 64), {255, 255, 255, 255}, frame->texture()));
        return list;
    }

    testing::TempDirectory root;
    SpriteFrame* frame = nullptr;
};

// A popup's sheet stays in the caches after the popup goes, but its decoded image need not stay
// in memory; a cached animation (an exit animation between two clears) must keep it ready.
TEST_F(PainterWithSheet, LetsGoOfASheetOnlyTheCachesHoldAndMakesItAgainFromItsFile) {
    const struct {
        const char* name;
        bool animated;
        std::size_t keptAfterTheSpriteGoes;
    } cases[] = {
        {"on a sprite only", false, 0},
        {"also in a cached animation", true, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.animated) {
            AnimationCache::shared().add("exit", Animation::create({frame}, 0.1f));
        }
        frame->retain();
        painter->paint(sheetQuad(), AffineTransform::identity());
        EXPECT_EQ(painter->cachedTextureCount(), 1u);
        EXPECT_EQ(shown(32, 32), (Rgb{255, 0, 0}));

        frame->release();
        painter->paint(DrawList(), AffineTransform::identity());
        EXPECT_EQ(painter->cachedTextureCount(), row.keptAfterTheSpriteGoes);
        EXPECT_TRUE(frame->texture()->pixels().empty()) << "the engine texture keeps no copy";
        EXPECT_EQ(TextureCache::shared().texture("sheet.png"), frame->texture());

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        painter->paint(sheetQuad(), AffineTransform::identity());
        EXPECT_EQ(painter->cachedTextureCount(), 1u);
        EXPECT_EQ(shown(32, 32), (Rgb{255, 0, 0}));
        AnimationCache::shared().removeAll();
    }
}

// Label textures come and go with their text: the painter must let go of one (and of its SDL
// texture) once nothing else holds it, but never while a node still does.
TEST_F(Painter, KeepsATextureOnlyWhileSomeoneElseHoldsIt) {
    Texture* held = pixelTexture(1, 1, {{255, 0, 0, 255}});
    Texture* dropped = pixelTexture(1, 1, {{0, 255, 0, 255}});
    held->retain();
    dropped->retain();
    ReleasePool::shared().drain();

    DrawList list;
    list.add(quadOver(Rect(0, 0, 10, 10), {255, 255, 255, 255}, held));
    list.add(quadOver(Rect(10, 0, 10, 10), {255, 255, 255, 255}, dropped));
    painter->paint(list, AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 2u);
    EXPECT_EQ(dropped->referenceCount(), 2u) << "the painter holds what it caches";

    dropped->release();
    painter->paint(DrawList(), AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 1u);
    painter->paint(DrawList(), AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 1u) << "a held texture stays though not drawn";
    EXPECT_EQ(held->referenceCount(), 2u);
    held->release();
}

// The loading scene stays on the stack under the game screen, holding its pictures; once the
// game screen runs, only what it draws keeps its SDL texture.
TEST_F(Painter, ANewSceneKeepsOnlyThePicturesItDraws) {
    Texture* background = pixelTexture(1, 1, {{0, 0, 255, 255}});
    Texture* shared = pixelTexture(1, 1, {{0, 255, 0, 255}});
    background->retain();
    shared->retain();
    ReleasePool::shared().drain();
    DrawList both;
    both.add(quadOver(Rect(0, 0, 32, 64), {255, 255, 255, 255}, background));
    both.add(quadOver(Rect(32, 0, 32, 64), {255, 255, 255, 255}, shared));
    DrawList sharedOnly;
    sharedOnly.add(both.items()[1]);

    painter->paint(both, AffineTransform::identity());
    painter->paint(sharedOnly, AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 2u) << "the same scene keeps what it drew";

    painter->startScene();
    painter->paint(sharedOnly, AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 1u);
    EXPECT_EQ(background->referenceCount(), 1u) << "let go of by the painter, kept by its node";
    painter->paint(DrawList(), AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 1u) << "only the first frame of a scene decides";

    // The old scene comes back: its picture is made again.
    painter->paint(both, AffineTransform::identity());
    EXPECT_EQ(painter->cachedTextureCount(), 2u);
    EXPECT_EQ(shown(16, 32), (Rgb{0, 0, 255}));
    EXPECT_EQ(shown(48, 32), (Rgb{0, 255, 0}));
    background->release();
    shared->release();
}

// A window half the design's size shows every picture at half its size: the painter keeps the
// sheet shrunk to that, and makes it again at full size, prepared, once the output grows.
TEST_F(PainterWithSheet, MakesASheetAtThePictureScaleAndAgainWhenTheOutputGrows) {
    // A 4 x 4 sheet of red and blue texels in a checker, drawn at its own size.
    SDL_Surface* checks = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const SDL_Rect texel{x, y, 1, 1};
            const bool red = (x + y) % 2 == 0;
            SDL_FillRect(checks, &texel,
                         SDL_MapRGBA(checks->format, red ? 255 : 0, 0, red ? 0 : 255, 255));
        }
    }
    ASSERT_EQ(IMG_SavePNG(checks, root.file("checks.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(checks);
    root.write("checks.plist",
               R"({"image": "checks.png", "frames": {"c.png": {"x": 0, "y": 0, "w": 4, "h": 4}}})");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("checks.plist"));
    SpriteFrame* checker = SpriteFrameCache::shared().find("c.png");
    ASSERT_NE(checker, nullptr);
    DrawList list;
    list.add(quadOver(Rect(0, 0, 4, 4), {255, 255, 255, 255}, checker->texture()));

    painter->setPictureScale(0.5f);
    painter->prepare(*checker->texture());
    painter->paint(list, AffineTransform::identity());
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(near(shown(x, 1), Rgb{128, 0, 128})) << "every texel an average, at " << x;
    }

    painter->setPictureScale(0.25f);
    painter->setPictureScale(1.5f);
    painter->paint(list, AffineTransform::identity());
    EXPECT_EQ(shown(0, 0), (Rgb{255, 0, 0})) << "made again at the full size, never larger";
    EXPECT_EQ(shown(1, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(shown(3, 3), (Rgb{255, 0, 0}));
    EXPECT_EQ(painter->filesDecodedWhilePainting(), 0u) << "a prepared sheet is made at once";
}

// Shrinking ahead must not change what a window at half the design's size shows: SDL's linear
// copy of the whole picture at half size mixes each 2 x 2 texels equally, and the picture the
// painter shrank to that size, copied as it is, must give the same pixels, up to SDL's
// rounding down.
TEST_F(PainterWithSheet, ShowsAPictureShrunkAheadAsSDLShowsTheWholePictureAtHalfSize) {
    const int side = 32;
    SDL_Surface* busy = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const SDL_Rect texel{x, y, 1, 1};
            SDL_FillRect(busy, &texel,
                         SDL_MapRGBA(busy->format, (x * 37 + y * 91) % 256, (x * y * 13) % 256,
                                     (x + y) % 2 ? 250 : 10, 255));
        }
    }
    ASSERT_EQ(IMG_SavePNG(busy, root.file("busy.png").c_str()), 0) << IMG_GetError();
    root.write("busy.plist",
               R"({"image": "busy.png", "frames": {"b.png": {"x": 0, "y": 0, "w": 32, "h": 32}}})");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("busy.plist"));
    SpriteFrame* frame = SpriteFrameCache::shared().find("b.png");
    ASSERT_NE(frame, nullptr);

    // SDL alone: the whole picture onto pixels 8..23, split as the painter splits its quads.
    SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, busy);
    SDL_FreeSurface(busy);
    ASSERT_NE(whole, nullptr) << SDL_GetError();
    SDL_SetTextureScaleMode(whole, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex corners[] = {{{8, 24}, white, {0, 1}},
                                  {{24, 24}, white, {1, 1}},
                                  {{24, 8}, white, {1, 0}},
                                  {{8, 8}, white, {0, 0}}};
    const int split[] = {3, 2, 1, 3, 1, 0};
    ASSERT_EQ(SDL_RenderGeometry(renderer, whole, corners, 4, split, 6), 0) << SDL_GetError();
    std::vector<Rgb> bySDL;
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            bySDL.push_back(shown(x, y));
        }
    }
    SDL_DestroyTexture(whole);

    // The painter, from the file, at half size, the world's y up as in a window.
    painter->setPictureScale(0.5f);
    DrawList list;
    list.add(quadOver(Rect(16, 16, 32, 32), {255, 255, 255, 255}, frame->texture()));
    painter->paint(list, AffineTransform{0.5f, 0, 0, -0.5f, 0, 32});
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            const Rgb expected = bySDL[std::size_t((y - 8) * 16 + x - 8)];
            ASSERT_TRUE(near(shown(x, y), expected, 1))
                << "at " << x << ", " << y << ": " << shown(x, y) << " against " << expected;
        }
    }
}

// An opaque picture is copied as it is, unless its quad fades it; a translucent one is mixed.
TEST_F(Painter, MixesOnlyWhereAPictureOrItsQuadIsTranslucent) {
    const struct {
        const char* name;
        Color4B texel;
        std::uint8_t quadAlpha;
        Rgb expected;
    } cases[] = {
        {"opaque", {0, 0, 255, 255}, 255, {0, 0, 255}},
        {"opaque, faded by its quad", {0, 0, 255, 255}, 128, {127, 0, 128}},
        {"translucent", {0, 0, 255, 128}, 255, {127, 0, 128}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Texture* picture = pixelTexture(1, 1, {row.texel});
        DrawList list;
        list.add(quadOver(Rect(0, 0, 64, 64), {255, 0, 0, 255}));
        list.add(quadOver(Rect(0, 0, 64, 64), {255, 255, 255, row.quadAlpha}, picture));
        painter->paint(list, AffineTransform::identity());
        EXPECT_TRUE(near(shown(32, 32), row.expected));
        ReleasePool::shared().drain();
    }
}

TEST_F(Painter, ReportsATextureItCannotMakeOnceAndDrawsOverIt) {
    struct Case {
        const char* name;
        Texture* texture;
        const char* logged;
    };
    Texture* wrongSize = Texture::create("short.png", 4, 4);
    wrongSize->setPixels(std::vector<std::uint8_t>(7, 255));
    const Case cases[] = {
        {"missing file", Texture::create("/nonexistent/cell.png", 4, 4), "cannot decode"},
        {"pixels of the wrong size", wrongSize, "7 bytes of pixels"},
        {"neither pixels nor file", Texture::create("", 4, 4), "neither pixels nor a file"},
    };
    for (const Case& row : cases) {
        row.texture->retain();
        LogCapture log;
        DrawList list;
        list.add(quadOver(Rect(0, 0, 64, 64), {255, 255, 255, 255}, row.texture));
        for (int frame = 0; frame < 3; ++frame) {
            painter->paint(list, AffineTransform::identity());
        }
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& line) {
                                    return line.find(row.logged) != std::string::npos;
                                }),
                  1)
            << row.name;
        row.texture->release();
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Pictures cut into pieces that meet edge to edge (the board's slots) must still look whole at
// any magnification: a window 700 pixels high shows the design at 0.4147, where every piece's
// edges fall between pixels. Not one pixel along a meeting edge may show the black under them.
TEST_F(Painter, PiecesThatMeetEdgeToEdgeLeaveNoSeamAtAnyScale) {
    Texture* white = pixelTexture(2, 2, std::vector<Color4B>(4, {255, 255, 255, 255}));
    white->retain();
    for (float scale : {0.4147f, 0.5f, 0.6931f, 0.75f, 1.0f, 1.3333f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Eight pieces a row, 15.3 units apart from 1.7 on, so that the edges land anywhere.
        DrawList list;
        const float side = 15.3f;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                list.add(quadOver(
                    Rect(1.7f + side * float(column), 1.7f + side * float(row), side, side),
                    {255, 255, 255, 255}, white));
            }
        }
        const AffineTransform toPixel{scale, 0, 0, scale, 0.3f, 0.2f};
        painter->paint(list, toPixel);
        const int first = int(std::ceil(toPixel.apply({1.7f, 1.7f}).x)) + 1;
        const int last = std::min(63, int(std::floor(toPixel.apply({1.7f + 8 * side, 0}).x)) - 2);
        for (int y = first; y <= last; ++y) {
            for (int x = first; x <= last; ++x) {
                ASSERT_EQ(shown(x, y), (Rgb{255, 255, 255}))
                    << "a seam at (" << x << ", " << y << ")";
            }
        }
    }
    white->release();
}

// A 32-unit square around the surface's centre, turned by `angle` radians.
DrawQuad turnedSquare(float angle, Color4B color, Texture* texture) {
    const AffineTransform toWorld{
        std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 32, 32};
    return quadForRect(toWorld, Rect(-16, -16, 32, 32), texture, Rect(0, 0, 1, 1), color);
}

// A quad turning a few steps a paint is drawn from a picture turned ahead, which must show the
// quad's colour and opacity once, as SDL's own triangles would.
TEST_F(Painter, ATurningQuadShowsItsColourOnce) {
    const struct {
        const char* name;
        Color4B color;
        Rgb expected;
    } cases[] = {
        {"tinted", {200, 100, 50, 255}, {200, 100, 50}},
        {"faded", {255, 255, 255, 128}, {128, 128, 128}},
        {"tinted and faded", {200, 100, 50, 128}, {100, 50, 25}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Texture* white = pixelTexture(4, 4, std::vector<Color4B>(16, {255, 255, 255, 255}));
        for (float angle : {0.3f, 0.6f}) {
            DrawList list;
            list.add(turnedSquare(angle, row.color, white));
            painter->paint(list, AffineTransform::identity());
        }
        EXPECT_GT(painter->turnedPictureCount(), 0u);
        EXPECT_TRUE(near(shown(32, 32), row.expected)) << shown(32, 32);
        ReleasePool::shared().drain();
    }
}

// A quad that turns and fades at once comes back with another colour each paint: the pictures
// it no longer shows must go, or they pile up for as long as it is drawn.
TEST_F(Painter, PicturesOfATurningQuadThatNeverRepeatsDoNotPileUp) {
    Texture* white = pixelTexture(4, 4, std::vector<Color4B>(16, {255, 255, 255, 255}));
    white->retain();
    constexpr int PAINTS = 900;
    std::size_t most = 0;
    for (int paint = 0; paint < PAINTS; ++paint) {
        DrawList list;
        // Seven sixtieths of a turn a paint; no colour twice within 250 paints.
        list.add(turnedSquare(float(paint) * 0.733f, {255, 255, 255, std::uint8_t(5 + paint % 250)},
                              white));
        painter->paint(list, AffineTransform::identity());
        most = std::max(most, painter->turnedPictureCount());
    }
    // Some five seconds of paints at sixty a second, where keeping them all would hold one a
    // paint.
    EXPECT_GT(most, 100u);
    EXPECT_LE(most, 301u);
    white->release();
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A picture must start on the pixel where SDL's own copy of its quad starts (the whole pixel
// below its corner), or every picture whose corner falls between pixels (most of them, in a
// window at half the design's size) moves a pixel against the same screen drawn by SDL alone.
TEST_F(Painter, StartsAnUprightPictureOnThePixelBelowItsCorner) {
    std::vector<Color4B> texels;
    for (int i = 0; i < 64; ++i) {
        texels.push_back(
            {std::uint8_t(40 + 20 * (i % 8)), std::uint8_t(40 + 20 * (i / 8)), 200, 255});
    }
    Texture* picture = pixelTexture(8, 8, texels);
    picture->retain();
    // Half size, the world's y up as in a window.
    const AffineTransform half{0.5f, 0, 0, -0.5f, 0, 32};
    const struct {
        float corner;
        int left;
        int top;
    } cases[] = {{7, 3, 20}, {9, 4, 19}, {6.5f, 3, 20}, {7.5f, 3, 20}, {41, 20, 3}};
    for (const auto& row : cases) {
        SCOPED_TRACE("corner at " + std::to_string(row.corner) + " units");
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawList list;
        list.add(quadOver(Rect(row.corner, row.corner, 16, 16), {255, 255, 255, 255}, picture));
        painter->paint(list, half);
        for (int y = -1; y <= 8; ++y) {
            for (int x = -1; x <= 8; ++x) {
                const bool inside = x >= 0 && x < 8 && y >= 0 && y < 8;
                const Rgb texel = inside ? Rgb{40 + 20 * x, 40 + 20 * y, 200} : Rgb{0, 0, 0};
                ASSERT_EQ(shown(row.left + x, row.top + y), texel) << "texel " << x << ", " << y;
            }
        }
    }
    picture->release();
}

// The board is one picture drawn as pieces side by side, each from its own texels. SDL cuts a
// piece's texels by truncating u × width, and for many a piece's edge the float u lands a hair
// below the texel it means (8 / 41 × 41 gives 7.9999995): drawn as it comes, the piece would
// start a texel early and squeeze a texel more into its pixels. A mirrored piece runs its span
// backwards, and SDL truncates that the other way.
TEST_F(Painter, DrawsEachPieceOfAPictureFromItsOwnTexels) {
    const int width = 41;
    std::vector<Color4B> texels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back({std::uint8_t(5 * x), std::uint8_t(250 - 5 * x), 100, 255});
        }
    }
    Texture* picture = pixelTexture(width, 2, texels);
    picture->retain();
    const int edges[] = {0, 8, 16, 23, 32, width};
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
        DrawList list;
        for (std::size_t i = 0; i + 1 < std::size(edges); ++i) {
            const float from = float(edges[i]);
            const float span = float(edges[i + 1] - edges[i]);
            const Rect uv = mirrored
                                ? Rect((from + span) / float(width), 0, -span / float(width), 1)
                                : Rect(from / float(width), 0, span / float(width), 1);
            list.add(quadForRect(AffineTransform::identity(), Rect(from, 0, span, 2), picture, uv,
                                 {255, 255, 255, 255}));
        }
        // The world's y up, as in a window.
        painter->paint(list, AffineTransform{1, 0, 0, -1, 0, 2});
        for (std::size_t i = 0; i + 1 < std::size(edges); ++i) {
            for (int x = edges[i]; x < edges[i + 1]; ++x) {
                const int texel = mirrored ? edges[i] + edges[i + 1] - 1 - x : x;
                EXPECT_EQ(shown(x, 1), (Rgb{5 * texel, 250 - 5 * texel, 100})) << "at " << x;
            }
        }
    }
    picture->release();
}

}  // namespace
}  // namespace eng
