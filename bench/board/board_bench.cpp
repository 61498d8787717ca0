// The two board sweeps that run over every cell centre for each tray piece (the fit test of the
// game-over check and the line prediction of the idle hint) on a half-full mid-game board, the
// fit test asked on its own and a bare bitboard sweep to measure against, and one whole frame of
// that round while a piece is dragged over the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "tests/engine/files/temp_directory.h"

#include "board/finger.h"
#include "board/piece_fit.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "shell/game_scene.h"

namespace {

using BoardRows = const char* const[8];

const BoardRows MID_GAME = {
    "11000110", "11000110", "00330000", "00330044", "50000044", "55000000", "05002220", "00000200",
};
// The same round a little later: the bottom row waits for two cells in columns 3 and 4.
const BoardRows BOTTOM_ROW_OPEN = {
    "11000110", "11000110", "00330000", "00330044", "50000044", "55000000", "05002220", "11100111",
};

// A game screen on screen, past the tutorial, on a half-full board with three pieces in the tray,
// as the sweeps see it. The store and the saved round go to a directory of its own.
class BoardFixture {
  public:
    explicit BoardFixture(const BoardRows& rows = MID_GAME,
                          const std::array<int, GameScene::TRAY_SLOTS>& trayShapes = {34, 28, 10}) {
        eng::setLogToStandardError(false);
        eng::Director::shared().reset();
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(eng::Size(1080, 1920));
        view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
        eng::FileUtils::shared().setWritableDirectory(dataDir.path());
        eng::KeyValueStore::shared().reload();
        eng::KeyValueStore::shared().setBool("isTutorialFinished", true);
        // The name check popup would take the finger.
        eng::KeyValueStore::shared().setBool("nameIsVirifyed", true);
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::shared();
        for (const char* sheet : {"res/csb/cube.plist", "res/csb/fx.plist", "res/csb/cube_2.plist",
                                  "res/csb/main.plist"}) {
            frames.addSpriteSheet(sheet);
        }
        scene = GameScene::create();
        scene->retain();
        eng::Director::shared().runWithScene(scene);
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->clearTraySlot(slot);
        }
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int colorNumber = rows[r][c] - '0';
                if (colorNumber > 0) {
                    scene->placeRestoredCell(colorNumber, r, c);
                }
            }
        }
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->flushPreblock(slot, trayShapes[slot], 4);
        }
        eng::Director::shared().frame(1.0f / 60);
    }
    ~BoardFixture() {
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        scene->release();
        eng::FileUtils::shared().setWritableDirectory("");
    }

    eng::testing::TempDirectory dataDir;
    GameScene* scene = nullptr;
};

// The sum of `test(centre)` over every cell centre for each tray piece, each piece's test made
// once by `prepare(piece)`; 192 tests an iteration.
template <typename Prepare>
void sweepEveryCentre(benchmark::State& state, Prepare prepare) {
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    for (auto _ : state) {
        int sum = 0;
        for (Block* piece : scene->tray().pieces()) {
            const auto test = prepare(scene, piece);
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    sum += test(scene->board().centre(r, c));
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 64);
}

// The grey test and the game-over test: each piece prepared once, then tried at all 64 centres.
void BM_GameOverSweep(benchmark::State& state) {
    sweepEveryCentre(state, [](GameScene* scene, Block* piece) {
        return [fit = PieceFit(scene->board(), scene->round().state(), *piece)](eng::Vec2 at) {
            return fit.fitsAt(at) ? 1 : 0;
        };
    });
}
BENCHMARK(BM_GameOverSweep);

// The same 192 tests one canDropBlock call each, as a touch move asks it.
void BM_FitTestEachOnItsOwn(benchmark::State& state) {
    sweepEveryCentre(state, [](GameScene* scene, Block* piece) {
        return [=](eng::Vec2 at) { return scene->canDropBlock(piece, at) ? 1 : 0; };
    });
}
BENCHMARK(BM_FitTestEachOnItsOwn);

// The floor the sweep is measured against: the same three pieces and board as 64-bit masks, each
// piece shifted over every anchor where it stays on the board.
void BM_BitboardSweep(benchmark::State& state) {
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    std::uint64_t taken = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            taken |= scene->board().cell(r, c) ? std::uint64_t{1} << (r * 8 + c) : 0;
        }
    }
    struct Mask {
        std::uint64_t bits = 0;
        int rows = 0, columns = 0;
    };
    std::array<Mask, GameScene::TRAY_SLOTS> masks;
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        int top = Block::MATRIX_SIZE, left = Block::MATRIX_SIZE, bottom = -1, right = -1;
        for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
            for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
                if (scene->tray().piece(slot)->getCell(pr, pc)) {
                    top = std::min(top, pr), bottom = std::max(bottom, pr);
                    left = std::min(left, pc), right = std::max(right, pc);
                }
            }
        }
        for (int pr = top; pr <= bottom; ++pr) {
            for (int pc = left; pc <= right; ++pc) {
                if (scene->tray().piece(slot)->getCell(pr, pc)) {
                    masks[slot].bits |= std::uint64_t{1} << ((pr - top) * 8 + (pc - left));
                }
            }
        }
        masks[slot].rows = bottom - top + 1;
        masks[slot].columns = right - left + 1;
    }
    for (auto _ : state) {
        int fits = 0;
        for (const Mask& mask : masks) {
            for (int r = 0; r + mask.rows <= 8; ++r) {
                for (int c = 0; c + mask.columns <= 8; ++c) {
                    fits += (mask.bits << (r * 8 + c)) & taken ? 0 : 1;
                }
            }
        }
        benchmark::DoNotOptimize(fits);
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 64);
}
BENCHMARK(BM_BitboardSweep);

// The idle hint: the prepared fit test at every centre, the line prediction where it fits.
void BM_HintSweep(benchmark::State& state) {
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    for (auto _ : state) {
        int best = 0;
        for (Block* piece : scene->tray().pieces()) {
            const PieceFit fit(scene->board(), scene->round().state(), *piece);
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    const eng::Vec2 centre = scene->board().centre(r, c);
                    if (fit.fitsAt(centre)) {
                        best = std::max(best, scene->checkCanEliminateBlock(piece, centre));
                    }
                }
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 64);
}
BENCHMARK(BM_HintSweep);

// The prediction alone at all 192 places, as if every one fitted.
void BM_PredictionAtEveryCell(benchmark::State& state) {
    sweepEveryCentre(state, [](GameScene* scene, Block* piece) {
        return [=](eng::Vec2 at) { return scene->checkCanEliminateBlock(piece, at); };
    });
}
BENCHMARK(BM_PredictionAtEveryCell);

// One frame of the round while a piece of two cells is dragged to and fro between a spot that
// completes the bottom row (the preview recolours it) and one just above that completes nothing:
// the touch move with the fit test, the landing preview and the line preview, then the frame
// itself (the per-frame update, the actions, the draw list).
void BM_DragFrame(benchmark::State& state) {
    BoardFixture fixture(BOTTOM_ROW_OPEN, {2, 28, 10});
    GameScene* scene = fixture.scene;
    eng::TouchDispatcher& touches = eng::TouchDispatcher::shared();
    eng::Director& director = eng::Director::shared();
    const eng::Vec2 start = scene->tray().piece(0)->worldPosition();
    touches.touchBegan(0, start);
    director.frame(1.0f / 60);
    const eng::Vec2 lift(0, Finger::LIFT_HEIGHT);
    // Anchored on (7, 4) the piece fills columns 3 and 4 of the bottom row; on (5, 4), of row 5.
    const eng::Vec2 spots[] = {scene->board().centre(7, 4) - lift,
                               scene->board().centre(5, 4) - lift};
    touches.touchMoved(0, spots[0]);
    std::size_t quads = 0;
    int i = 0;
    for (auto _ : state) {
        touches.touchMoved(0, spots[++i % 2]);
        director.frame(1.0f / 60);
        quads = director.drawList().size();
    }
    touches.touchCancelled(0, spots[i % 2]);
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_DragFrame);

}  // namespace

BENCHMARK_MAIN();
