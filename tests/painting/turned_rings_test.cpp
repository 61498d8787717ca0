// Rotate mode's rings, drawn from pictures turned ahead (turned_pictures.h), against the same
// rings drawn by SDL's triangles at their own angle. The rings turn a sixtieth of a turn a frame
// at sixty frames a second, on the steps of the turned pictures, so each frame must show the
// triangles' pixels within 4 levels a channel. SDL samples the nearest texel, and where a
// sample falls on a texel's edge the triangles at another place on the screen may take its
// neighbour: a pixel may match the triangles' pixel beside it instead, and a few in a million
// (SDL's sampling is not exactly the same under a shift by whole pixels) may match neither. A
// ring shown half a step off its angle differs in thousands of pixels a frame. The rotate button's
// own eased turn as the mode begins is left to end first: its frames on the way show the nearest
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/painting/painted_game.h"

namespace painting {
namespace {

constexpr int TOLERANCE = 4;
constexpr int BUTTON_TURN_FRAMES = 30;
// A whole turn of the rings and a half.
constexpr int RING_FRAMES = 90;

int levelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                std::size_t pixel, std::size_t other) {
    int apart = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        apart = std::max(apart, std::abs(int(a[pixel * 3 + c]) - int(b[other * 3 + c])));
    }
    return apart;
}

// The fewest levels between the shown pixel (x, y) and the expected one there or beside it.
int levelsFromNearest(const std::vector<std::uint8_t>& shown,
                      const std::vector<std::uint8_t>& expected, int x, int y) {
    const std::size_t pixel = std::size_t(y) * WIDTH + std::size_t(x);
    int fewest = levelsApart(shown, expected, pixel, pixel);
    for (int dy = -1; dy <= 1 && fewest > TOLERANCE; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, WIDTH - 1);
            const int ny = std::clamp(y + dy, 0, HEIGHT - 1);
            fewest = std::min(fewest, levelsApart(shown, expected, pixel,
                                                  std::size_t(ny) * WIDTH + std::size_t(nx)));
        }
    }
    return fewest;
}

TEST(TurnedRings, ShowTheTrianglesPixelsAtTheirOwnAngle) {
    PaintedGame game(Picture::WINDOW_SURFACE);
    Canvas triangles(Picture::WINDOW_SURFACE);
    ASSERT_TRUE(game.start());
    ASSERT_NE(triangles.renderer, nullptr);
    eng::DrawListPainter reference(triangles.renderer, FORMAT);
    reference.setPictureScale(game.painter->quads().pictureScale());
    reference.setTurnsAhead(false);
    auto frameBoth = [&] {
        eng::Director::shared().frame(FRAME);
        game.paint();
        SDL_SetRenderDrawColor(triangles.renderer, 0, 0, 0, 255);
        SDL_RenderClear(triangles.renderer);
        reference.paint(eng::Director::shared().drawList(), PaintedGame::worldToPixel());
        SDL_RenderFlush(triangles.renderer);
    };

    eng::Vec2 button;
    ASSERT_TRUE(game.centreOf("btn_rotation", button));
    auto& touches = eng::TouchDispatcher::shared();
    frameBoth();
    touches.touchBegan(FINGER, button);
    frameBoth();
    touches.touchEnded(FINGER, button);
    for (int frame = 0; frame < BUTTON_TURN_FRAMES; ++frame) {
        frameBoth();
    }

    long long differing = 0;
    std::string first;
    for (int frame = 0; frame < RING_FRAMES; ++frame) {
        frameBoth();
        const std::vector<std::uint8_t> shown = game.canvas.rgb();
        const std::vector<std::uint8_t> expected = triangles.rgb();
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const int apart = levelsFromNearest(shown, expected, x, y);
                if (apart > TOLERANCE && differing++ == 0) {
                    first = "frame " + std::to_string(frame) + ", pixel (" + std::to_string(x) +
                            ", " + std::to_string(y) + "): " + std::to_string(apart) +
                            " levels apart";
                }
            }
        }
    }
    // A sixtieth of a turn for each frame of a whole turn, or so.
    EXPECT_GE(game.painter->quads().turnedPictureCount(), 50u)
        << "the rings are drawn from pictures turned ahead";
    EXPECT_LE(differing, (long long)WIDTH * HEIGHT * RING_FRAMES / 100000) << first;
}

}  // namespace
}  // namespace painting
