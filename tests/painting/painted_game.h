// The game screen as the desktop window shows it, without a window: the window's size and
// pixel format, the loading steps that fill the caches and prepare the screen's pictures, the
// frame painter on a software renderer over a surface, text drawn by SDL_ttf, and helpers that
// set the board and move a finger. The partial-repaint tests and the painting benchmark share it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "board/finger.h"
#include "engine/assets/texture_preparation.h"
#include "engine/backend/software/frame_painter.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/backend/software/ttf_text.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "shell/game_scene.h"
#include "shell/loading_scene.h"
#include "tests/engine/files/temp_directory.h"

namespace painting {

inline constexpr float FRAME = 1.0f / 60;
inline constexpr int FINGER = 0;
// The desktop window's size: half the design.
inline constexpr int WIDTH = 492;
inline constexpr int HEIGHT = 844;
// The X server's window format.
inline constexpr std::uint32_t FORMAT = SDL_PIXELFORMAT_RGB888;
inline constexpr int SINGLE_CELL_SHAPE = 0;
inline constexpr int SQUARE_SHAPE = 9;
// Rows 6 and 7 and columns 6 and 7 each wait for the 2 x 2 square in their corner.
inline constexpr const char* FOUR_LINES[8] = {
    "00000011", "00000011", "00000011", "00000011", "00000011", "00000011", "11111100", "11111100",
};
// Slot 0's single cell completes the bottom row: the idle hint blinks there.
inline constexpr const char* NEARLY_FULL_ROW[8] = {
    "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "22222220",
};

// How the painter keeps its picture: SDL's software renderer painting on the window's surface
// itself, or into a target texture copied to its output; or OpenGL (Mesa through EGL on SDL's
// offscreen video driver), into a target texture copied to the back buffer.
enum class Picture { WINDOW_SURFACE, TARGET_TEXTURE, OPENGL };

// A renderer of the window's size and format: software on a surface, or OpenGL on a hidden
// window of SDL's offscreen video driver. `renderer` is null when it cannot be made.
struct Canvas {
    explicit Canvas(Picture picture) {
        if (picture != Picture::OPENGL) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, FORMAT);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("painting", 0, 0, WIDTH, HEIGHT,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        for (int i = 0; window && i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl") {
                renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED);
            }
        }
    }
    ~Canvas() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The output's pixels as RGB, rows top first.
    std::vector<std::uint8_t> rgb() const {
        std::vector<std::uint8_t> pixels(std::size_t(WIDTH) * HEIGHT * 3);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), WIDTH * 3);
        return pixels;
    }

    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

class PaintedGame {
  public:
    explicit PaintedGame(Picture picture) : canvas(picture), picture_(picture) {}

    // False when the canvas or the game screen cannot be made.
    bool start() {
        if (!canvas.renderer) {
            return false;
        }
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
        painter = std::make_unique<eng::FramePainter>(canvas.renderer, FORMAT,
                                                      picture_ == Picture::WINDOW_SURFACE);
        painter->quads().setPictureScale(float(WIDTH) / 984);
        eng::setTexturePreparer([this](eng::Texture& t) { painter->quads().prepare(t); });
        if (LoadingScene* loader = LoadingScene::create()) {
            for (int step = 1; step <= 6; ++step) {
                loader->runStep(step);
            }
        }
        scene = GameScene::create();
        if (!scene) {
            return false;
        }
        scene->retain();
        director.runWithScene(scene);
        return true;
    }

    ~PaintedGame() {
        eng::setTexturePreparer({});
        painter.reset();
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        if (scene) {
            scene->release();
        }
        eng::FileUtils::shared().setWritableDirectory("");
        eng::KeyValueStore::shared().reload();
    }

    static eng::AffineTransform worldToPixel() {
        return eng::worldToPicture(eng::Director::shared().view().visibleSize(), WIDTH, HEIGHT);
    }

    // Brings the canvas up to the frame's draw list; false when nothing changed.
    bool paint() {
        constexpr SDL_Rect whole{0, 0, WIDTH, HEIGHT};
        const bool painted =
            painter->paint(eng::Director::shared().drawList(), worldToPixel(), whole);
        SDL_RenderFlush(canvas.renderer);
        return painted;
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

    // The world centre of the scene's node named `name`; false when there is none.
    bool centreOf(const char* name, eng::Vec2& centre) const {
        eng::Node* node = GameScene::findNode(scene, name);
        if (!node) {
            return false;
        }
        const eng::Size size = node->contentSize();
        centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        return true;
    }

    // Where the finger goes for slot 0's lifted piece to have its anchor over cell (row, col).
    eng::Vec2 fingerOver(int row, int column) const {
        return scene->board().centre(row, column) - eng::Vec2(0, Finger::LIFT_HEIGHT);
    }

    // A board cell where slot 0's piece completes `lines` lines; row -1 when there is none.
    std::pair<int, int> placeCompleting(int lines) const {
        Block* piece = scene->tray().piece(0);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const eng::Vec2 centre = scene->board().centre(r, c);
                if (piece && scene->canDropBlock(piece, centre) &&
                    scene->checkCanEliminateBlock(piece, centre) == lines) {
                    return {r, c};
                }
            }
        }
        return {-1, -1};
    }

    eng::testing::TempDirectory dataDir;
    Canvas canvas;
    eng::TtfText text;
    GameScene* scene = nullptr;
    std::unique_ptr<eng::FramePainter> painter;

  private:
    Picture picture_ = Picture::WINDOW_SURFACE;
};

}  // namespace painting
