// The frame painter repaints only what changed; these tests play real sequences of the game
// screen (a drag with its line preview, a four-line clear with its popups, the idle hint's
// blink, the settings popup opening) and compare, after every frame, the partly repainted
// picture with the whole list painted afresh on a second renderer, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "board/game_scene.h"
#include "engine/backend/software/frame_painter.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/backend/software/ttf_text.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "shell/loading_scene.h"
#include "tests/engine/files/temp_directory.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int FINGER = 0;
// The desktop window's size: half the design.
constexpr int WIDTH = 492;
constexpr int HEIGHT = 844;
// The X server's window format.
constexpr std::uint32_t FORMAT = SDL_PIXELFORMAT_RGB888;
constexpr int SINGLE_CELL_SHAPE = 0;
constexpr int SQUARE_SHAPE = 9;
// Rows 6 and 7 and columns 6 and 7 each wait for the 2 x 2 square in their corner.
constexpr const char* FOUR_LINES[8] = {
    "00000011", "00000011", "00000011", "00000011", "00000011", "00000011", "11111100", "11111100",
};

// A software renderer on a surface of the window's size and format.
struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, FORMAT);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Canvas() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

class PartialRepaint : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(partial.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(whole.renderer, nullptr) << SDL_GetError();
        eng::setLogToStandardError(false);
        eng::Director& director = eng::Director::shared();
        director.reset();
        director.view().setFrameSize(eng::Size(WIDTH, HEIGHT));
        director.view().setDesignResolution(eng::Size(984, 1688),
                                            eng::RESOLUTION_POLICY_FIXED_WIDTH);
        auto& files = eng::FileUtils::shared();
        files.setResourceRoot(TAVOLIN_RESOURCE_DIR);
        files.setSearchPaths({"res", "res/csb", "res/csb/widget"});
        files.setWritableDirectory(dataDir.path());
        auto& store = eng::KeyValueStore::shared();
        store.reload();
        store.setBool("isTutorialFinished", true);
        store.setBool("nameIsVirifyed", true);
        text.install(true);
        text.setPixelsPerUnit(float(WIDTH) / 984);
        if (LoadingScene* loader = LoadingScene::create()) {
            for (int step = 1; step <= 6; ++step) {
                loader->runStep(step);
            }
        }
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        director.runWithScene(scene);
        painter = std::make_unique<eng::FramePainter>(partial.renderer, FORMAT);
        reference = std::make_unique<eng::DrawListPainter>(whole.renderer);
        frames(1);
    }
    void TearDown() override {
        painter.reset();
        reference.reset();
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        if (scene) {
            scene->release();
        }
        eng::FileUtils::shared().setWritableDirectory("");
        eng::KeyValueStore::shared().reload();
    }

    // Runs frames, painting each as the window would and checking the picture after each.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Director::shared().frame(FRAME);
            paintAndCompare();
        }
    }

    void paintAndCompare() {
        eng::Director& director = eng::Director::shared();
        const eng::AffineTransform toPixel =
            eng::worldToPicture(director.view().visibleSize(), WIDTH, HEIGHT);
        const SDL_Rect frame{0, 0, WIDTH, HEIGHT};
        if (!painter->paint(director.drawList(), toPixel, frame)) {
            ++unchangedFrames;
            return;
        }
        ++paintedFrames;
        const long long repainted = painter->lastArea().pixelCount();
        if (repainted < (long long)WIDTH * HEIGHT / 4) {
            ++smallRepaints;
        }
        SDL_RenderFlush(partial.renderer);
        SDL_SetRenderDrawColor(whole.renderer, 0, 0, 0, 255);
        SDL_RenderClear(whole.renderer);
        reference->paint(director.drawList(), toPixel);
        SDL_RenderFlush(whole.renderer);
        ASSERT_EQ(differingPixel(), "") << "after frame " << paintedFrames << " of " << sequence;
    }

    // The first pixel whose colour differs between the two pictures, described; empty if none.
    std::string differingPixel() const {
        for (int y = 0; y < HEIGHT; ++y) {
            const auto* a = static_cast<const std::uint8_t*>(partial.surface->pixels) +
                            partial.surface->pitch * y;
            const auto* b =
                static_cast<const std::uint8_t*>(whole.surface->pixels) + whole.surface->pitch * y;
            for (int x = 0; x < WIDTH; ++x) {
                // The window format has no alpha: its fourth byte is left as it comes.
                if (std::memcmp(a + x * 4, b + x * 4, 3) != 0) {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return "";
    }

    void setBoard(const char* const rows[8]) {
        scene->clearBoard();
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (rows[r][c] != '0') {
                    scene->placeRestoredCell(rows[r][c] - '0', r, c);
                }
            }
        }
    }

    // Drags the piece of slot 0 over `frameCount` frames until its anchor is over the centre of
    // board cell (row, column), and lets go unless `hold`.
    void drag(int row, int column, int frameCount, bool hold = false) {
        Block* piece = scene->preBlocks[0];
        ASSERT_NE(piece, nullptr);
        const eng::Vec2 start = piece->worldPosition();
        const eng::Vec2 end = scene->mapCenters[row][column] - eng::Vec2(0, GameScene::LIFT_HEIGHT);
        auto& touches = eng::TouchDispatcher::shared();
        touches.touchBegan(FINGER, start);
        frames(1);
        for (int step = 1; step <= frameCount; ++step) {
            touches.touchMoved(FINGER, start + (end - start) * (float(step) / frameCount));
            frames(1);
        }
        if (!hold) {
            touches.touchEnded(FINGER, end);
        }
    }

    eng::testing::TempDirectory dataDir;
    Canvas partial;
    Canvas whole;
    eng::TtfText text;
    GameScene* scene = nullptr;
    std::unique_ptr<eng::FramePainter> painter;
    std::unique_ptr<eng::DrawListPainter> reference;
    std::string sequence = "the first frame";
    int paintedFrames = 0;
    int unchangedFrames = 0;
    int smallRepaints = 0;
};

TEST_F(PartialRepaint, ADragWithTheLinePreviewAndAFourLineClearWithItsPopups) {
    setBoard(FOUR_LINES);
    scene->flushPreblock(0, SQUARE_SHAPE, 3);
    frames(2);
    sequence = "the drag";
    // Over the board, past the place, then back to where all four lines complete.
    drag(2, 2, 16, true);
    ASSERT_FALSE(HasFatalFailure());
    Block* piece = scene->preBlocks[0];
    int row = -1, column = -1;
    for (int r = 0; r < 8 && row < 0; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (scene->canDropBlock(piece, scene->mapCenters[r][c]) &&
                scene->checkCanEliminateBlock(piece, scene->mapCenters[r][c]) == 4) {
                row = r;
                column = c;
                break;
            }
        }
    }
    ASSERT_GE(row, 0) << "no place completes the four lines";
    auto& touches = eng::TouchDispatcher::shared();
    const eng::Vec2 from = scene->mapCenters[2][2] - eng::Vec2(0, GameScene::LIFT_HEIGHT);
    const eng::Vec2 to = scene->mapCenters[row][column] - eng::Vec2(0, GameScene::LIFT_HEIGHT);
    for (int step = 1; step <= 12; ++step) {
        touches.touchMoved(FINGER, from + (to - from) * (float(step) / 12));
        frames(1);
    }
    sequence = "the four-line clear";
    touches.touchEnded(FINGER, to);
    // The check 0.4 s after the drop, the exits, the praise and combo popups, the score ticker.
    frames(150);
    EXPECT_GT(smallRepaints, 10) << "most frames of a drag change a small part of the picture";
}

TEST_F(PartialRepaint, TheIdleHintsBlink) {
    const char* const nearlyFullRow[8] = {
        "00000000", "00000000", "00000000", "00000000",
        "00000000", "00000000", "00000000", "22222220",
    };
    setBoard(nearlyFullRow);
    scene->flushPreblock(0, SINGLE_CELL_SHAPE, 4);
    sequence = "the idle hint";
    // The hint shows after five idle seconds and blinks for ever.
    frames(60 * 8);
    EXPECT_TRUE(scene->tipShown);
    EXPECT_GT(smallRepaints, 60) << "the blink repaints the hint's cells only";
    EXPECT_EQ(unchangedFrames + paintedFrames, 60 * 8 + 1);
}

TEST_F(PartialRepaint, TheSettingsPopupOpening) {
    eng::Node* pauseButton = scene->findNode(scene, "btn_pause");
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
    ASSERT_TRUE(scene->settingsPopup && scene->settingsPopup->isVisible());
}

}  // namespace
