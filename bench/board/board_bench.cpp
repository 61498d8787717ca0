// The two board sweeps that run over every cell centre for each tray piece (the fit test of the
// game-over check and the line prediction of the idle hint) on a half-full mid-game board, and one
// whole frame of that round while a piece is dragged over the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/engine/files/temp_directory.h"

#include "board/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"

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

void BM_GameOverSweep(benchmark::State& state) {
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    for (auto _ : state) {
        int fits = 0;
        for (Block* piece : scene->preBlocks) {
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    fits += scene->canDropBlock(piece, scene->mapCenters[r][c]) ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 64);
}
BENCHMARK(BM_GameOverSweep);

void BM_HintSweep(benchmark::State& state) {
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    for (auto _ : state) {
        int best = 0;
        for (Block* piece : scene->preBlocks) {
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    const eng::Vec2 centre = scene->mapCenters[r][c];
                    if (scene->canDropBlock(piece, centre)) {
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
    BoardFixture fixture;
    GameScene* scene = fixture.scene;
    for (auto _ : state) {
        int lines = 0;
        for (Block* piece : scene->preBlocks) {
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    lines += scene->checkCanEliminateBlock(piece, scene->mapCenters[r][c]);
                }
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 64);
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
    const eng::Vec2 start = scene->preBlocks[0]->worldPosition();
    touches.touchBegan(0, start);
    director.frame(1.0f / 60);
    const eng::Vec2 lift(0, GameScene::LIFT_HEIGHT);
    // Anchored on (7, 4) the piece fills columns 3 and 4 of the bottom row; on (5, 4), of row 5.
    const eng::Vec2 spots[] = {scene->mapCenters[7][4] - lift, scene->mapCenters[5][4] - lift};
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
