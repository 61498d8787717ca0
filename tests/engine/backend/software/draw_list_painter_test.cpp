#include "engine/backend/software/draw_list_painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "tests/engine/backend/software/picture.h"

namespace eng {
namespace {

using testing::pixelTexture;
using testing::quadOver;

// A painter on a software renderer over a small surface.
class Painter : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        painter = new DrawListPainter(renderer);
    }
    void TearDown() override {
        delete painter;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        ReleasePool::shared().drain();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    DrawListPainter* painter = nullptr;
};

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

TEST(SameDrawing, TellsApartEveryChangeThatShows) {
    Texture* texture = pixelTexture(1, 1, {{1, 2, 3, 4}});
    const std::vector<DrawQuad> base = {quadOver(Rect(0, 0, 10, 10), {1, 2, 3, 255}),
                                        quadOver(Rect(5, 5, 10, 10), {9, 9, 9, 255}, texture)};
    struct Case {
        const char* name;
        std::vector<DrawQuad> other;
        bool same;
    };
    std::vector<Case> cases;
    cases.push_back({"identical", base, true});
    cases.push_back({"one quad fewer", {base[0]}, false});
    auto changed = [&](auto change) {
        std::vector<DrawQuad> other = base;
        change(other[1]);
        return other;
    };
    cases.push_back({"moved corner", changed([](DrawQuad& q) { q.corners[2].x += 0.5f; }), false});
    cases.push_back({"texture area", changed([](DrawQuad& q) { q.texCoords[0].y = 0.5f; }), false});
    cases.push_back({"opacity", changed([](DrawQuad& q) { q.color.a = 254; }), false});
    cases.push_back({"texture", changed([](DrawQuad& q) { q.texture = nullptr; }), false});
    cases.push_back({"order", {base[1], base[0]}, false});
    for (const Case& row : cases) {
        EXPECT_EQ(sameDrawing(base, row.other), row.same) << row.name;
    }
    ReleasePool::shared().drain();
}

}  // namespace
}  // namespace eng
