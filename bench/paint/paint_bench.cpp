// The desktop painter on SDL's software renderer, into an offscreen picture of the window's size
// (492 x 844): the time to bring the picture up to one frame of the busiest moment (a four-line
// clear: 28 cells in their exit, the praise and combo popups, the running score), of the idle
// hint's blink and of a drag with the line preview. Only the painting is timed, not the game's
// frame before it. `repaintedShare` is the part of the window's pixels painted again a frame;
// the Whole variants repaint every pixel, for comparison. The picture is the offscreen surface
// itself, as the window's surface is on the desktop's software renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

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

bool started(benchmark::State& state, PaintedGame& game) {
    if (!game.start()) {
        state.SkipWithError("no game screen");
        return false;
    }
    frameAndPaint(game);
    return true;
}

// Times the painting of one frame an iteration; `beforeFrame` runs untimed ahead of each and
// may end the run by returning false. `whole` repaints every pixel, as after a resize.
void timeFrames(benchmark::State& state, PaintedGame& game, bool whole,
                const std::function<bool()>& beforeFrame) {
    double repainted = 0;
    for (auto _ : state) {
        if (!beforeFrame()) {
            return;
        }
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
    state.counters["repaintedShare"] = repainted / double(state.iterations());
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
    const eng::Vec2 start = game.scene->tray().piece(0)->worldPosition();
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
    PaintedGame game(Picture::WINDOW_SURFACE);
    if (!started(state, game)) {
        return;
    }
    int busyFramesLeft = 0;
    timeFrames(state, game, whole, [&] {
        if (busyFramesLeft == 0) {
            if (!dropFourLineSquare(game)) {
                state.SkipWithError("no place completes the four lines");
                return false;
            }
            for (int i = 0; i < SETTLE_FRAMES; ++i) {
                frameAndPaint(game);
            }
            busyFramesLeft = BUSY_FRAMES;
        }
        --busyFramesLeft;
        return true;
    });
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
    PaintedGame game(Picture::WINDOW_SURFACE);
    if (!started(state, game)) {
        return;
    }
    game.setBoard(NEARLY_FULL_ROW);
    game.scene->flushPreblock(0, SINGLE_CELL_SHAPE, 4);
    // The hint shows once the idle delay has passed.
    for (int i = 0; i < int(60 * (IdleHint::DELAY + 1)); ++i) {
        frameAndPaint(game);
    }
    if (!game.scene->idleHint().shown()) {
        state.SkipWithError("the idle hint did not show");
        return;
    }
    timeFrames(state, game, false, [] { return true; });
}
BENCHMARK(BM_PaintBlinkFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The finger goes to and fro over the board with the piece held, its landing preview and, on
// the four-line board, the lines it would complete following.
void BM_PaintDragFrame(benchmark::State& state) {
    PaintedGame game(Picture::WINDOW_SURFACE);
    if (!started(state, game)) {
        return;
    }
    game.setBoard(FOUR_LINES);
    game.scene->flushPreblock(0, SQUARE_SHAPE, 3);
    frameAndPaint(game);
    auto& touches = eng::TouchDispatcher::shared();
    touches.touchBegan(FINGER, game.scene->tray().piece(0)->worldPosition());
    frameAndPaint(game);
    const eng::Vec2 from = game.fingerOver(1, 1);
    const eng::Vec2 to = game.fingerOver(7, 7);
    constexpr int STEPS = 40;
    int step = 0;
    timeFrames(state, game, false, [&] {
        const int along = step++ % (2 * STEPS);
        const float share = float(along < STEPS ? along : 2 * STEPS - along) / STEPS;
        touches.touchMoved(FINGER, from + (to - from) * share);
        return true;
    });
}
BENCHMARK(BM_PaintDragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace painting

BENCHMARK_MAIN();
