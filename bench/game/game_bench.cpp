// The game's heaviest moments: one frame of the busiest scene (four lines clearing at once, 28
// cells in their exit, the combo and praise popups and the running score), a start-up from
// nothing to the first frame of the game screen, and whole rounds played by the soak's bot with
// real touches through the scripted runner.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "tests/engine/files/temp_directory.h"

#include "allocation_counter.h"
#include "apps/headless/game_screen_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/round_bot.h"
#include "board/finger.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "shell/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.0f / 60;
constexpr int FINGER = 0;
// The 2 x 2 square.
constexpr int SQUARE_SHAPE = 9;
// Rows 6 and 7 and columns 6 and 7 each wait for the square in their corner: 28 cells go.
constexpr const char* FOUR_LINES[8] = {
    "00000011", "00000011", "00000011", "00000011", "00000011", "00000011", "11111100", "11111100",
};
// The drag takes 11 frames and the line check follows 0.4 s after the drop; the exits, the
// popups and the running score then fill the next half second.
constexpr int SETTLE_FRAMES = 24;
constexpr int BUSY_FRAMES = 30;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        eng::Director::shared().frame(FRAME);
    }
}

// A game screen on screen, past the tutorial and the name check, with its store in a directory
// of its own.
class GameFixture {
  public:
    GameFixture() {
        eng::setLogToStandardError(false);
        eng::Director::shared().reset();
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(eng::Size(1080, 1920));
        view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
        eng::FileUtils::shared().setWritableDirectory(dataDir.path());
        eng::KeyValueStore::shared().reload();
        eng::KeyValueStore::shared().setBool("isTutorialFinished", true);
        eng::KeyValueStore::shared().setBool("nameIsVirifyed", true);
        for (const char* sheet : {"res/csb/cube.plist", "res/csb/fx.plist", "res/csb/cube_2.plist",
                                  "res/csb/main.plist"}) {
            eng::SpriteFrameCache::shared().addSpriteSheet(sheet);
        }
        scene = GameScene::create();
        scene->retain();
        eng::Director::shared().runWithScene(scene);
        runFrames(1);
    }
    ~GameFixture() {
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        scene->release();
        eng::FileUtils::shared().setWritableDirectory("");
    }

    // The four-line board with the square in slot 0, dragged with real touches to the one place
    // that completes all four lines and released. False when no such place is found.
    bool dropFourLineSquare() {
        scene->clearBoard();
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (FOUR_LINES[r][c] != '0') {
                    scene->placeRestoredCell(FOUR_LINES[r][c] - '0', r, c);
                }
            }
        }
        scene->flushPreblock(0, SQUARE_SHAPE, 3);
        Block* piece = scene->tray().piece(0);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const eng::Vec2 centre = scene->board().centre(r, c);
                if (piece && scene->canDropBlock(piece, centre) &&
                    scene->checkCanEliminateBlock(piece, centre) == 4) {
                    drag(piece->worldPosition(), centre - eng::Vec2(0, Finger::LIFT_HEIGHT));
                    return true;
                }
            }
        }
        return false;
    }

    eng::testing::TempDirectory dataDir;
    GameScene* scene = nullptr;

  private:
    static void drag(eng::Vec2 start, eng::Vec2 end) {
        eng::TouchDispatcher& touches = eng::TouchDispatcher::shared();
        touches.touchBegan(FINGER, start);
        runFrames(1);
        for (int step = 1; step <= 10; ++step) {
            touches.touchMoved(FINGER, start + (end - start) * (float(step) / 10));
            runFrames(1);
        }
        touches.touchEnded(FINGER, end);
    }
};

// Each timed frame is one of the half second after the line check of a four-line drop; the set-up
// of each drop is not timed.
void BM_BusiestFrame(benchmark::State& state) {
    GameFixture fixture;
    int busyFramesLeft = 0;
    std::size_t mostExiting = 0;
    for (auto _ : state) {
        if (busyFramesLeft == 0) {
            if (!fixture.dropFourLineSquare()) {
                state.SkipWithError("no place completes the four lines");
                return;
            }
            runFrames(SETTLE_FRAMES);
            busyFramesLeft = BUSY_FRAMES;
        }
        const Clock::time_point start = Clock::now();
        eng::Director::shared().frame(FRAME);
        // A frame on screen is drawn too; the draw list is built when asked for.
        benchmark::DoNotOptimize(eng::Director::shared().drawList().size());
        state.SetIterationTime(secondsSince(start));
        --busyFramesLeft;
        // Cells in their exit fly over everything, straight under the scene.
        mostExiting = std::max(
            mostExiting, std::size_t(std::count_if(
                             fixture.scene->children().begin(), fixture.scene->children().end(),
                             [](eng::Node* child) { return dynamic_cast<UBlock*>(child); })));
        if (busyFramesLeft == 0 && fixture.scene->board().cell(0, 6)) {
            state.SkipWithError("the four lines did not clear");
            return;
        }
    }
    state.counters["mostCellsInExit"] = double(mostExiting);
}
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A new process for each start-up, so that no cache or game screen is left from the one before:
// the child times its own start-up and sends the seconds back. Argument 0 starts from the loading
// screen as the app does; 1 makes the game screen straight away.
struct StartUpResult {
    double seconds = -1;
    int frames = 0;
};

double timeStartUpInChild(runner::StartMode mode, int& frames) {
    int channel[2];
    if (pipe(channel) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        eng::setLogToStandardError(false);
        std::ostringstream output;
        runner::RunnerOptions options;
        options.start = mode;
        options.seed = 1;
        options.settings = {
            {"isTutorialFinished", true}, {"nameIsVirifyed", true}, {"isAgree", true}};
        const Clock::time_point start = Clock::now();
        runner::HeadlessRunner runner(options, std::make_unique<runner::GameScreenDriver>(),
                                      output);
        std::string error;
        StartUpResult result;
        if (runner.start(error)) {
            result.frames = 1;
            // Ten simulated seconds at most.
            while (!soak::shownGame() && result.frames < 600) {
                runner.advance(1);
                ++result.frames;
            }
            if (soak::shownGame()) {
                // The game screen's first frame, drawn.
                runner.advance(1);
                ++result.frames;
                benchmark::DoNotOptimize(eng::Director::shared().drawList().size());
                result.seconds = secondsSince(start);
            }
        }
        const ssize_t written = write(channel[1], &result, sizeof result);
        _exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    close(channel[1]);
    StartUpResult result;
    const ssize_t got = child > 0 ? read(channel[0], &result, sizeof result) : 0;
    close(channel[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    frames = result.frames;
    return got == ssize_t(sizeof result) ? result.seconds : -1;
}

void BM_StartUpToFirstGameFrame(benchmark::State& state) {
    const runner::StartMode mode =
        state.range(0) == 0 ? runner::StartMode::LOADING : runner::StartMode::GAME;
    int frames = 0;
    for (auto _ : state) {
        const double seconds = timeStartUpInChild(mode, frames);
        if (seconds < 0) {
            state.SkipWithError("the start-up did not reach the game screen");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpToFirstGameFrame)
    ->ArgName("gameStraightAway")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The runner of the bot's rounds, made once: the game screen is one per process, and a second
// runner would find it left as the first one's end left it.
runner::HeadlessRunner* botRunner() {
    static std::ostringstream output;
    static std::unique_ptr<runner::HeadlessRunner> made = [] {
        eng::setLogToStandardError(false);
        runner::RunnerOptions options;
        options.start = runner::StartMode::GAME;
        options.seed = 7;
        options.settings = {{"isTutorialFinished", true}, {"nameIsVirifyed", true}};
        auto runner = std::make_unique<runner::HeadlessRunner>(
            options, std::make_unique<runner::GameScreenDriver>(), output);
        std::string error;
        return runner->start(error) ? std::move(runner) : nullptr;
    }();
    return made.get();
}

// One whole round a iteration: the bot's drags with real touches until the round ends, the result
// popup's wait, and its play-again button.
void BM_BotRound(benchmark::State& state) {
    runner::HeadlessRunner* runner = botRunner();
    if (!runner) {
        state.SkipWithError("the runner did not start");
        return;
    }
    soak::RoundBot bot(*runner);
    std::int64_t drops = 0;
    const double clockBefore = runner->clock();
    const std::uint64_t allocationsBefore = bench::allocationsSoFar();
    for (auto _ : state) {
        const int roundDrops = bot.playRound(100000);
        if (roundDrops < 0) {
            state.SkipWithError("a round did not end");
            return;
        }
        drops += roundDrops;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["dropsPerRound"] = double(drops) / double(state.iterations());
    // Everything a round allocates (the bot's own script lines too), shared out over its drops.
    state.counters["allocationsPerDrop"] =
        double(bench::allocationsSoFar() - allocationsBefore) / double(drops);
    state.counters["framesPerRound"] = (runner->clock() - clockBefore) /
                                       runner::HeadlessRunner::FRAME_TIME /
                                       double(state.iterations());
}
// A fixed count of rounds, so that allocationsPerDrop covers the same rounds in every run: the
// runner is shared and seeded, so repetition N of one run plays the rounds of repetition N of
// another.
BENCHMARK(BM_BotRound)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
