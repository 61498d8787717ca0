// The frame painter repaints only what changed; these tests play real sequences of the game
// screen (a drag with its line preview, a four-line clear with its popups, the idle hint's
// blink, the settings popup opening) and compare, after every frame, the partly repainted
// picture with the whole list painted afresh on a second renderer, pixel for pixel, for each
// way the painter keeps its picture (see painted_game.h). The game screen's pictures are
// prepared as the loading scene prepares them: none is decoded in play.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/painting/painted_game.h"

namespace painting {
namespace {

// Each way to keep the picture; the whole repaint is made on a second renderer of the same kind.
class PartialRepaint : public ::testing::TestWithParam<Picture> {
  protected:
    void SetUp() override {
        if (!game.canvas.renderer || !whole.renderer) {
            GTEST_SKIP() << "no renderer for this picture here: " << SDL_GetError();
        }
        ASSERT_TRUE(game.start());
        reference = std::make_unique<eng::DrawListPainter>(whole.renderer, FORMAT);
        reference->setPictureScale(game.painter->quads().pictureScale());
        // OpenGL's back buffer may mix colours at another precision than the picture's texture:
        // the whole repaint goes into a texture of the same format.
        if (GetParam() == Picture::OPENGL) {
            wholeTarget =
                SDL_CreateTexture(whole.renderer, FORMAT, SDL_TEXTUREACCESS_TARGET, WIDTH, HEIGHT);
            ASSERT_NE(wholeTarget, nullptr) << SDL_GetError();
        }
        frames(1);
    }
    void TearDown() override {
        if (wholeTarget) {
            SDL_DestroyTexture(wholeTarget);
        }
        if (!game.painter) {
            return;
        }
        EXPECT_EQ(game.painter->quads().filesDecodedWhilePainting(), 0u)
            << "every picture of the game screen is made while it loads, none in play";
        reference.reset();
    }

    // Runs frames, painting each as the window would and checking the picture after each.
    void frames(int count) {
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            eng::Director::shared().frame(FRAME);
            paintAndCompare();
        }
    }

    void paintAndCompare() {
        if (!game.paint()) {
            ++unchangedFrames;
            return;
        }
        ++paintedFrames;
        if (game.painter->lastArea().pixelCount() < (long long)WIDTH * HEIGHT / 4) {
            ++smallRepaints;
        }
        SDL_SetRenderTarget(whole.renderer, wholeTarget);
        SDL_SetRenderDrawColor(whole.renderer, 0, 0, 0, 255);
        SDL_RenderClear(whole.renderer);
        reference->paint(eng::Director::shared().drawList(), PaintedGame::worldToPixel());
        SDL_RenderFlush(whole.renderer);
        const std::string differing = differingPixel();
        SDL_SetRenderTarget(whole.renderer, nullptr);
        ASSERT_EQ(differing, "") << "after frame " << paintedFrames << " of " << sequence;
    }

    // The first pixel whose colour differs between the two pictures, described; empty if none.
    std::string differingPixel() const {
        const std::vector<std::uint8_t> a = game.canvas.rgb();
        const std::vector<std::uint8_t> b = whole.rgb();
        for (std::size_t i = 0; i < a.size(); i += 3) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
                const std::size_t pixel = i / 3;
                return "pixel (" + std::to_string(pixel % WIDTH) + ", " +
                       std::to_string(pixel / WIDTH) + "): " + std::to_string(a[i]) + "," +
                       std::to_string(a[i + 1]) + "," + std::to_string(a[i + 2]) + " against " +
                       std::to_string(b[i]) + "," + std::to_string(b[i + 1]) + "," +
                       std::to_string(b[i + 2]);
            }
        }
        return "";
    }

    void moveFinger(eng::Vec2 from, eng::Vec2 to, int frameCount) {
        for (int step = 1; step <= frameCount; ++step) {
            eng::TouchDispatcher::shared().touchMoved(
                FINGER, from + (to - from) * (float(step) / frameCount));
            frames(1);
        }
    }

    // A tap on the scene's node named `name`, held for a frame.
    void tap(const char* name) {
        eng::Vec2 centre;
        ASSERT_TRUE(game.centreOf(name, centre)) << "no node " << name;
        auto& touches = eng::TouchDispatcher::shared();
        touches.touchBegan(FINGER, centre);
        frames(1);
        touches.touchEnded(FINGER, centre);
    }

    PaintedGame game{GetParam()};
    Canvas whole{GetParam()};
    SDL_Texture* wholeTarget = nullptr;
    std::unique_ptr<eng::DrawListPainter> reference;
    std::string sequence = "the first frame";
    int paintedFrames = 0;
    int unchangedFrames = 0;
    int smallRepaints = 0;
};

TEST_P(PartialRepaint, ADragWithTheLinePreviewAndAFourLineClearWithItsPopups) {
    game.setBoard(FOUR_LINES);
    game.scene->flushPreblock(0, SQUARE_SHAPE, 3);
    frames(2);
    const auto [row, column] = game.placeCompleting(4);
    ASSERT_GE(row, 0) << "no place completes the four lines";

    sequence = "the drag";
    auto& touches = eng::TouchDispatcher::shared();
    const eng::Vec2 start = game.scene->preBlocks[0]->worldPosition();
    touches.touchBegan(FINGER, start);
    frames(1);
    // Over the board, then to where all four lines complete and their preview shows.
    moveFinger(start, game.fingerOver(2, 2), 16);
    moveFinger(game.fingerOver(2, 2), game.fingerOver(row, column), 12);

    sequence = "the four-line clear";
    touches.touchEnded(FINGER, game.fingerOver(row, column));
    // The check 0.4 s after the drop, the exits, the praise and combo popups, the score ticker.
    frames(150);
    EXPECT_EQ(game.scene->mapCells[7][7], nullptr) << "the four lines cleared";
    EXPECT_GT(smallRepaints, 10) << "most frames of a drag change a small part of the picture";
}

TEST_P(PartialRepaint, TheIdleHintsBlink) {
    game.setBoard(NEARLY_FULL_ROW);
    game.scene->flushPreblock(0, SINGLE_CELL_SHAPE, 4);
    sequence = "the idle hint";
    // The hint shows after five idle seconds and blinks for ever.
    frames(60 * 8);
    EXPECT_TRUE(game.scene->tipShown);
    EXPECT_GT(smallRepaints, 60) << "the blink repaints the hint's cells only";
    EXPECT_EQ(unchangedFrames + paintedFrames, 60 * 8 + 1);
}

TEST_P(PartialRepaint, TheSettingsPopupOpening) {
    sequence = "the settings popup";
    tap("btn_pause");
    frames(90);
    ASSERT_TRUE(game.scene->settingsPopup && game.scene->settingsPopup->isVisible());
}

TEST_P(PartialRepaint, RotateModesTurningRings) {
    sequence = "rotate mode";
    tap("btn_rotation");
    // More than a whole turn of the rings.
    frames(80);
    if (!game.painter->quads().clipsExactly()) {
        EXPECT_GT(game.painter->quads().turnedPictureCount(), 0u)
            << "the rings are drawn from pictures turned ahead";
    }
}

std::string pictureName(const ::testing::TestParamInfo<Picture>& info) {
    switch (info.param) {
        case Picture::WINDOW_SURFACE:
            return "OnTheWindowSurface";
        case Picture::TARGET_TEXTURE:
            return "InATargetTexture";
        case Picture::OPENGL:
            return "WithOpenGl";
    }
    return "";
}

// Mesa's OpenGL leaves allocations behind at exit that LeakSanitizer would report: its case is
// a program of its own, run without leak checks.
#ifdef TAVOLIN_PAINT_WITH_OPENGL
INSTANTIATE_TEST_SUITE_P(Pictures, PartialRepaint, ::testing::Values(Picture::OPENGL), pictureName);
#else
INSTANTIATE_TEST_SUITE_P(Pictures, PartialRepaint,
                         ::testing::Values(Picture::WINDOW_SURFACE, Picture::TARGET_TEXTURE),
                         pictureName);
#endif

}  // namespace
}  // namespace painting
