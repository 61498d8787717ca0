// The frame painter repaints only what changed; these tests play real sequences of the game
// screen (a drag with its line preview, a four-line clear with its popups, the idle hint's
// blink, the settings popup opening) and compare, after every frame, the partly repainted
// picture with the whole list painted afresh on a second renderer, pixel for pixel. The game
// screen's pictures are prepared as the loading scene prepares them: none is decoded in play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/painting/painted_game.h"

namespace painting {
namespace {

// Both ways to keep the picture: the window's surface itself (SDL's software renderer) and a
// target texture copied to the output (OpenGL), each on the software renderer here.
class PartialRepaint : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_NE(whole.renderer, nullptr) << SDL_GetError();
        ASSERT_TRUE(game.start());
        reference = std::make_unique<eng::DrawListPainter>(whole.renderer);
        frames(1);
    }
    void TearDown() override {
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
        SDL_SetRenderDrawColor(whole.renderer, 0, 0, 0, 255);
        SDL_RenderClear(whole.renderer);
        reference->paint(eng::Director::shared().drawList(), PaintedGame::worldToPixel());
        SDL_RenderFlush(whole.renderer);
        ASSERT_EQ(differingPixel(), "") << "after frame " << paintedFrames << " of " << sequence;
    }

    // The first pixel whose colour differs between the two pictures, described; empty if none.
    std::string differingPixel() const {
        const SDL_Surface* a = game.canvas.surface;
        const SDL_Surface* b = whole.surface;
        for (int y = 0; y < HEIGHT; ++y) {
            const auto* rowA = static_cast<const std::uint8_t*>(a->pixels) + a->pitch * y;
            const auto* rowB = static_cast<const std::uint8_t*>(b->pixels) + b->pitch * y;
            for (int x = 0; x < WIDTH; ++x) {
                // The window format has no alpha: its fourth byte is left as it comes.
                if (std::memcmp(rowA + x * 4, rowB + x * 4, 3) != 0) {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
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

    PaintedGame game{GetParam()};
    Canvas whole;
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
    eng::Node* pauseButton = GameScene::findNode(game.scene, "btn_pause");
    ASSERT_NE(pauseButton, nullptr);
    const eng::Size size = pauseButton->contentSize();
    const eng::Vec2 centre =
        pauseButton->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    sequence = "the settings popup";
    auto& touches = eng::TouchDispatcher::shared();
    touches.touchBegan(FINGER, centre);
    frames(1);
    touches.touchEnded(FINGER, centre);
    frames(90);
    ASSERT_TRUE(game.scene->settingsPopup && game.scene->settingsPopup->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Pictures, PartialRepaint, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnTheOutputItself" : "InATargetTexture";
                         });

}  // namespace
}  // namespace painting
