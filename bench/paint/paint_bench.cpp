// The desktop painter on SDL's software renderer, into an offscreen picture of the window's size
// (492 x 844): the time to bring the picture up to one frame of the busiest moment (a four-line
// clear: 28 cells in their exit, the praise and combo popups, the running score), of the idle
// hint's blink and of a drag with the line preview. Only the painting is timed, not the game's
// frame before it. `repaintedShare` is the part of the window's pixels painted again a frame;
// the Whole variants repaint every pixel, for comparison. The picture is the offscreen surface
// itself, as the window's surface is on the desktop's software renderer.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/painting/painted_game.h"

namespace painting {
namespace {

using Clock = std::chrono::steady_clock;
// The drag takes 11 frames and the line check follows 0.4 s after the drop; the exits, the
// popups and the running score then fill the next half second.
constexpr int SETTLE_FRAMES = 24;
constexpr int BUSY_FRAMES = 30;

void frameAndPaint(PaintedGame& game) {
    eng::Director::shared().frame(FRAME);
    game.paint();
}

// Paints one frame as timed; whole: every pixel, as after a resize.
void timedPaint(benchmark::State& state, PaintedGame& game, bool whole, double& repainted) {
    eng::Director::shared().frame(FRAME);
    if (whole) {
        game.painter->repaintWhole();
    }
    const Clock::time_point start = Clock::now();
    const bool painted = game.paint();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (painted) {
        repainted += double(game.painter->lastArea().pixelCount()) / (WIDTH * HEIGHT);
    }
}

// The square of slot 0 dragged with real touches to where it completes four lines, and let go.
bool dropFourLineSquare(PaintedGame& game) {
    game.setBoard(FOUR_LINES);
    game.scene->flushPreblock(0, SQUARE_SHAPE, 3);
    frameAndPaint(game);
    const auto [row, column] = game.placeCompleting(4);
    if (row < 0) {
        return false;
    }
    auto& touches = eng::TouchDispatcher::shared();
    const eng::Vec2 start = game.scene->preBlocks[0]->worldPosition();
    const eng::Vec2 end = game.fingerOver(row, column);
    touches.touchBegan(FINGER, start);
    frameAndPaint(game);
    for (int step = 1; step <= 10; ++step) {
        touches.touchMoved(FINGER, start + (end - start) * (float(step) / 10));
        frameAndPaint(game);
    }
    touches.touchEnded(FINGER, end);
    return true;
}

void busiestFrame(benchmark::State& state, bool whole) {
    PaintedGame game(true);
    if (!game.start()) {
        state.SkipWithError("no game screen");
        return;
    }
    frameAndPaint(game);
    int busyFramesLeft = 0;
    double repainted = 0;
    for (auto _ : state) {
        if (busyFramesLeft == 0) {
            if (!dropFourLineSquare(game)) {
                state.SkipWithError("no place completes the four lines");
                return;
            }
            for (int i = 0; i < SETTLE_FRAMES; ++i) {
                frameAndPaint(game);
            }
            busyFramesLeft = BUSY_FRAMES;
        }
        timedPaint(state, game, whole, repainted);
        --busyFramesLeft;
    }
    state.counters["repaintedShare"] = repainted / double(state.iterations());
}

void BM_PaintBusiestFrame(benchmark::State& state) {
    busiestFrame(state, false);
}
BENCHMARK(BM_PaintBusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaintBusiestFrameWhole(benchmark::State& state) {
    busiestFrame(state, true);
}
BENCHMARK(BM_PaintBusiestFrameWhole)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaintBlinkFrame(benchmark::State& state) {
    PaintedGame game(true);
    if (!game.start()) {
        state.SkipWithError("no game screen");
        return;
    }
    game.setBoard(NEARLY_FULL_ROW);
    game.scene->flushPreblock(0, SINGLE_CELL_SHAPE, 4);
    // The hint shows five idle seconds in.
    for (int i = 0; i < 60 * 6; ++i) {
        frameAndPaint(game);
    }
    if (!game.scene->tipShown) {
        state.SkipWithError("the idle hint did not show");
        return;
    }
    double repainted = 0;
    for (auto _ : state) {
        timedPaint(state, game, false, repainted);
    }
    state.counters["repaintedShare"] = repainted / double(state.iterations());
}
BENCHMARK(BM_PaintBlinkFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The finger goes to and fro over the board with the piece held, its landing preview and, on
// the four-line board, the lines it would complete following.
void BM_PaintDragFrame(benchmark::State& state) {
    PaintedGame game(true);
    if (!game.start()) {
        state.SkipWithError("no game screen");
        return;
    }
    game.setBoard(FOUR_LINES);
    game.scene->flushPreblock(0, SQUARE_SHAPE, 3);
    frameAndPaint(game);
    auto& touches = eng::TouchDispatcher::shared();
    touches.touchBegan(FINGER, game.scene->preBlocks[0]->worldPosition());
    frameAndPaint(game);
    const eng::Vec2 from = game.fingerOver(1, 1);
    const eng::Vec2 to = game.fingerOver(7, 7);
    constexpr int STEPS = 40;
    int step = 0;
    double repainted = 0;
    for (auto _ : state) {
        const int along = step % (2 * STEPS);
        const float share = float(along < STEPS ? along : 2 * STEPS - along) / STEPS;
        touches.touchMoved(FINGER, from + (to - from) * share);
        ++step;
        timedPaint(state, game, false, repainted);
    }
    state.counters["repaintedShare"] = repainted / double(state.iterations());
}
BENCHMARK(BM_PaintDragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace painting

BENCHMARK_MAIN();
