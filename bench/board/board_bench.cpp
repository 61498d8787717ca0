// The two board sweeps that run over every cell centre for each tray piece: the fit test of the
// game-over check and the line prediction of the idle hint, on a half-full mid-game board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "board/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"

namespace {

const char* const MID_GAME[] = {
    "11000110", "11000110", "00330000", "00330044", "50000044", "55000000", "05002220", "00000200",
};

// A game screen on a half-full board with three pieces in the tray, as the sweeps see it.
class BoardFixture {
  public:
    BoardFixture() {
        eng::setLogToStandardError(false);
        eng::Director::shared().reset();
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(eng::Size(1080, 1920));
        view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
        eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/cube.plist");
        scene = GameScene::create();
        scene->retain();
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int colorNumber = MID_GAME[r][c] - '0';
                if (colorNumber > 0) {
                    UBlock* cell = UBlock::create();
                    cell->initWithColor(colorNumber);
                    cell->row = r;
                    cell->column = c;
                    scene->mapCells[r][c] = cell;
                    scene->gameRoot->addChild(cell);
                }
            }
        }
        const int trayShapes[GameScene::TRAY_SLOTS] = {34, 28, 10};
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            Block* piece = BlockFactory::getInstance().getNewBlock(trayShapes[slot], 4);
            piece->trayIndex = slot;
            piece->setPosition(scene->preBlockPositions[slot]);
            piece->setScale(scene->preBlockScale);
            scene->gameRoot->addChild(piece);
            scene->preBlocks[slot] = piece;
        }
        eng::Director::shared().frame(1.0f / 60);
    }
    ~BoardFixture() {
        scene->release();
        eng::Director::shared().reset();
    }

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

}  // namespace

BENCHMARK_MAIN();
