// Long play through the real tavolin-headless process, whose debug build runs under the address,
// undefined-behaviour and leak sanitizers: the built-in bot and monkey play with the game's
// invariants checked after every event. The runs here are short; a long run is the same command
// with a larger count (README.md).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless/game_screen_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/round_bot.h"
#include "apps/headless/soak_invariants.h"
#include "shell/game_scene.h"
#include "engine/core/log.h"
#include "engine/input/touch_dispatcher.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "tests/apps/headless/headless_process.h"
#include "tests/board/scene_parts.h"

namespace {

constexpr int FINGER = 0;
constexpr const char* SEED = "9";

using testing_support::ProcessRun;
using testing_support::runHeadless;

// The lines of a sanitizer's report: AddressSanitizer and LeakSanitizer open theirs with
// "ERROR:", UndefinedBehaviorSanitizer names a "runtime error".
std::string sanitizerReport(const std::string& err) {
    std::istringstream lines(err);
    std::string report;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Sanitizer") != std::string::npos ||
            line.find("runtime error") != std::string::npos) {
            report += line + "\n";
        }
    }
    return report;
}

rapidjson::Document lastDump(const std::string& out) {
    rapidjson::Document dump;
    const std::size_t end = out.find_last_not_of('\n');
    const std::size_t newline = end == std::string::npos ? end : out.rfind('\n', end);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    dump.Parse(out.substr(start, end == std::string::npos ? 0 : end + 1 - start).c_str());
    return dump;
}

// The numbers of the summary line that starts with `prefix`, in order; empty if there is none.
std::vector<long> summaryNumbers(const std::string& err, const std::string& prefix) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        std::vector<long> numbers;
        const std::regex number("[0-9]+");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back(std::stol(it->str()));
        }
        return numbers;
    }
    return {};
}

// From a first start: the bot agrees to the terms, plays the tutorial, passes the name check and
// plays on.
TEST(SoakProcess, BotPlaysWholeRoundsFromAFirstStartKeepingEveryInvariant) {
    const ProcessRun run = runHeadless(
        std::string("--check-invariants --seed ") + SEED + " --start loading", "bot 5\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sanitizerReport(run.err), "");
    // "bot: ROUNDS rounds, DROPS drops, fewest in a round FEWEST"
    const std::vector<long> bot = summaryNumbers(run.err, "bot: ");
    ASSERT_EQ(bot.size(), 3u) << run.err;
    EXPECT_EQ(bot[0], 5);
    EXPECT_GT(bot[2], 0) << "a round ended without a drop";
    const rapidjson::Document dump = lastDump(run.out);
    ASSERT_TRUE(dump.IsObject()) << run.out;
    EXPECT_EQ(dump["state"].GetInt(), STATE_PLAYING) << "the next round has begun";
    for (const char* passed : {"isAgree", "isTutorialFinished", "nameIsVirifyed"}) {
        EXPECT_TRUE(dump["store"][passed].GetBool()) << passed;
    }
    EXPECT_GT(dump["highScore"].GetInt(), 0);
}

struct MonkeyStart {
    const char* name;
    const char* settings;
};

void PrintTo(const MonkeyStart& start, std::ostream* out) {
    *out << start.name;
}

class MonkeyProcess : public ::testing::TestWithParam<MonkeyStart> {};

TEST_P(MonkeyProcess, FromTheLoadingScreenKeepsEveryInvariant) {
    const ProcessRun run =
        runHeadless(std::string("--check-invariants --seed ") + SEED +
                        " --start loading --set isAgree=true " + GetParam().settings,
                    "monkey 3000\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sanitizerReport(run.err), "");
    // "monkey: EVENTS events, TAPS button taps, DROPS drops, ROUNDS rounds begun, KEYS keys
    // pressed"
    const std::vector<long> monkey = summaryNumbers(run.err, "monkey: ");
    ASSERT_EQ(monkey.size(), 5u) << run.err;
    EXPECT_EQ(monkey[0], 3000);
    EXPECT_GT(monkey[1], 0) << "no button was tapped";
    EXPECT_GT(monkey[2], 0) << "no piece was dropped";
    // Past every popup and the tutorial, the monkey and the bot end rounds and begin new ones.
    EXPECT_GT(monkey[3], 0) << "no new round was begun";
    EXPECT_GT(monkey[4], 0) << "no key was pressed";
    const rapidjson::Document dump = lastDump(run.out);
    ASSERT_TRUE(dump.IsObject()) << run.out;
    EXPECT_STREQ(dump["scene"].GetString(), "game")
        << "the loading screen never gave way to the game";
}

// A seasoned player; a first game, tutorial and name check ahead; one past the tutorial who has
// yet to pass the name check.
INSTANTIATE_TEST_SUITE_P(
    Starts, MonkeyProcess,
    ::testing::Values(
        MonkeyStart{"Seasoned", "--set isTutorialFinished=true --set nameIsVirifyed=true"},
        MonkeyStart{"FirstGame", "--set isTutorialFinished=false --set nameIsVirifyed=false"},
        MonkeyStart{"NameCheckAhead", "--set isTutorialFinished=true --set nameIsVirifyed=false"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string describe(const std::optional<runner::BrokenInvariant>& broken) {
    return broken ? broken->invariant + ": " + broken->detail : "";
}

// Each fault the soak looks for, made by hand on a quiet game screen in this process, is reported
// under its own invariant, and the screen is sound again once it is undone.
TEST(Soak, InvariantsReportEachFault) {
    eng::setLogToStandardError(false);
    runner::RunnerOptions options;
    options.start = runner::StartMode::GAME;
    options.seed = 9;
    options.settings = {{"isTutorialFinished", true}, {"nameIsVirifyed", true}, {"isAgree", true}};
    std::ostringstream output;
    runner::HeadlessRunner headless(options, std::make_unique<runner::GameScreenDriver>(), output);
    std::string error;
    ASSERT_TRUE(headless.start(error)) << error;
    GameScene* game = soak::shownGame();
    ASSERT_NE(game, nullptr);
    const SceneParts parts(*game);
    ASSERT_TRUE(game->placeRestoredCell(2, 3, 4));
    UBlock* cell = game->board().cell(3, 4);
    Block* piece = nullptr;
    int slot = 0;
    for (; slot < GameScene::TRAY_SLOTS && !piece; ++slot) {
        piece = game->tray().piece(slot);
    }
    ASSERT_NE(piece, nullptr);
    const int pieceSlot = slot - 1;
    struct Fault {
        const char* name;
        const char* invariant;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const std::vector<Fault> faults = {
        {"a cell that names another column", "cells in place", [&] { cell->column = 5; },
         [&] { cell->column = 4; }},
        {"a cell stored in two places", "cells in place",
         [&] { parts.board().setCell(6, 6, cell); }, [&] { parts.board().setCell(6, 6, nullptr); }},
        {"a piece that names another slot", "tray slots",
         [&] { piece->trayIndex = (pieceSlot + 1) % GameScene::TRAY_SLOTS; },
         [&] { piece->trayIndex = pieceSlot; }},
        {"a score over the cap", "score", [&] { parts.scoring().setScore(Scoring::SCORE_CAP + 1); },
         [&] { parts.scoring().setScore(40); }},
        {"a score falling within a round", "score", [&] { parts.scoring().setScore(39); },
         [&] { parts.scoring().setScore(40); }},
        {"a negative balance", "coins", [&] { parts.coins().setBalance(-1); },
         [&] { parts.coins().setBalance(0); }},
        {"a touch held after its end", "touches",
         [&] { eng::TouchDispatcher::shared().touchBegan(FINGER, piece->worldPosition()); },
         [&] { eng::TouchDispatcher::shared().touchCancelled(FINGER, piece->worldPosition()); }},
    };
    soak::SoakInvariants invariants;
    parts.scoring().setScore(40);
    ASSERT_EQ(describe(invariants.check(0)), "");
    for (const Fault& fault : faults) {
        fault.make();
        const std::optional<runner::BrokenInvariant> broken = invariants.check(0);
        EXPECT_EQ(broken ? broken->invariant : "nothing", fault.invariant) << fault.name;
        fault.undo();
        EXPECT_EQ(describe(invariants.check(0)), "") << "after undoing " << fault.name;
    }
    eng::setLogToStandardError(true);
}

}  // namespace
