#include "tests/crash_safety/kill_history.h"

#include <rapidjson/document.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include "tests/crash_safety/data_files.h"
#include "tests/crash_safety/killed_run.h"
#include "tests/crash_safety/reference_life.h"
#include "tests/crash_safety/restored_state.h"
#include "tests/crash_safety/save_history.h"
#include "tests/engine/files/temp_directory.h"

namespace crash {
namespace {

// Kills land from a few microseconds to tens of milliseconds after the life's first dump: a third
// spread evenly over the orders of magnitude between, for the first saves of a life, the rest
// evenly over the whole span, so that lives get on with the game. A move of the debug build
// takes a few milliseconds, each of its writes about half a millisecond.
constexpr double SHORTEST_DELAY_US = 5;
constexpr double LONGEST_DELAY_US = 40000;
constexpr double SHORT_KILL_SHARE = 1.0 / 3;
// A life gets more moves than its kill leaves time for, so that most lives are cut short and
// none is long for nothing.
constexpr double MOVES_PER_MILLISECOND = 0.5;
constexpr int FEWEST_MOVES = 3;

std::chrono::microseconds killDelay(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    double microseconds = 0;
    if (unit(rng) < SHORT_KILL_SHARE) {
        const double low = std::log(SHORTEST_DELAY_US);
        const double high = std::log(LONGEST_DELAY_US);
        microseconds = std::exp(low + (high - low) * unit(rng));
    } else {
        microseconds = SHORTEST_DELAY_US + (LONGEST_DELAY_US - SHORTEST_DELAY_US) * unit(rng);
    }
    return std::chrono::microseconds(std::lround(microseconds));
}

int movesFor(std::chrono::microseconds delay) {
    return FEWEST_MOVES + int(std::ceil(double(delay.count()) / 1000 * MOVES_PER_MILLISECOND));
}

std::vector<std::string> withDataDir(std::vector<std::string> arguments, const std::string& dir) {
    arguments.insert(arguments.end(), {"--data-dir", dir});
    return arguments;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "  " + line + "\n";
    }
    return text;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Two dumps show the same game when they differ at most in their log, whose lines may name the
// directory each run used.
bool sameGame(const std::string& a, const std::string& b) {
    rapidjson::Document first;
    rapidjson::Document second;
    first.Parse(a.c_str());
    second.Parse(b.c_str());
    if (!first.IsObject() || !second.IsObject()) {
        return false;
    }
    first.RemoveMember("log");
    second.RemoveMember("log");
    return first == second;
}

class History {
  public:
    explicit History(const HistorySettings& settings)
        : settings_(settings), rng_(settings.seed), dataDir_(withoutTrailingSlash(data_.path())) {}

    HistoryResult live();

  private:
    // The checks of one life; false with result_.failure set at the first that fails.
    bool liveOneLife();
    bool fail(const std::string& what);
    // The failed life's start files, script and command line, kept for a replay.
    std::string keepForReplay() const;
    // The binary started on the files as they stand, showing them without a complaint.
    bool startsOnFilesAsTheyStand(const std::vector<std::string>& arguments);

    const HistorySettings& settings_;
    std::mt19937 rng_;
    eng::testing::TempDirectory data_;
    eng::testing::TempDirectory scratch_;
    std::string dataDir_;
    DataFiles state_;
    LifePlan plan_;
    LifeReference reference_;
    HistoryResult result_;
};

HistoryResult History::live() {
    // The first start makes the two files; the consent, the name check and the tutorial are
    // behind the player, so that no popup takes the drags.
    if (!startsOnFilesAsTheyStand({"--start", "game", "--seed", "1", "--set", "isAgree=true",
                                   "--set", "nameIsVirifyed=true", "--set",
                                   "isTutorialFinished=true"})) {
        return result_;
    }
    for (long life = 0; life < settings_.kills; ++life) {
        if (!liveOneLife()) {
            result_.failure = "life " + std::to_string(life) + ": " + result_.failure;
            return result_;
        }
        ++result_.kills;
    }
    // The last kill's files must load as well.
    startsOnFilesAsTheyStand({"--start", "game"});
    return result_;
}

bool History::startsOnFilesAsTheyStand(const std::vector<std::string>& arguments) {
    const KilledRun run =
        runAndKill(settings_.binary, withDataDir(arguments, dataDir_), "dump\n", std::nullopt);
    if (run.exitStatus != 0 || run.lines.size() != 1) {
        return fail("a start with no kill ended with status " + std::to_string(run.exitStatus) +
                    " " + run.error);
    }
    const DataFiles before = state_;
    state_ = readDataFiles(dataDir_);
    if (state_.contents.size() != 2) {
        return fail("a start left other files than the store's and the round's:\n" +
                    describe(state_));
    }
    rapidjson::Document dump;
    dump.Parse(run.lines.front().c_str());
    if (!dump.IsObject()) {
        return fail("a start printed no dump: " + run.lines.front());
    }
    // The first start has no files to show: it only makes them.
    const bool makesFiles = before.contents.empty();
    const std::vector<std::string> problems =
        makesFiles ? dataComplaints(dump, dataDir_) : restoreProblems(dump, before, dataDir_);
    if (!problems.empty()) {
        return fail("a start does not show what the files hold:\n" + joined(problems) +
                    describe(before));
    }
    return true;
}

bool History::liveOneLife() {
    const std::chrono::microseconds delay = killDelay(rng_);
    plan_ = LifePlan{{"--start", "game", "--seed", std::to_string(rng_())},
                     std::uint32_t(rng_()),
                     movesFor(delay)};
    reference_ = LifeReference{};
    // The binary loads while the reference plays; it reads the data only once it has the
    // script, and nothing else writes the data meanwhile.
    BinaryRun binary(settings_.binary, withDataDir(plan_.arguments, dataDir_));
    std::string error;
    if (!playReferenceLife(state_, scratch_.path(), plan_, reference_, error)) {
        return fail(error);
    }
    result_.writes += reference_.writes.size();

    const std::vector<TemporaryFile> before = temporaryFiles(dataDir_);
    const KilledRun run = binary.finish(reference_.script, delay);
    if (!run.error.empty() || run.lines.empty()) {
        return fail("the binary printed nothing: " + run.error);
    }
    if (!run.killed && (run.exitStatus != 0 || run.lines.size() != reference_.dumps.size())) {
        return fail("the binary ended by itself with status " + std::to_string(run.exitStatus) +
                    " after " + std::to_string(run.lines.size()) + " of " +
                    std::to_string(reference_.dumps.size()) + " dumps");
    }
    result_.ranToEnd += run.killed ? 0 : 1;
    if (run.lines.size() > reference_.dumps.size()) {
        return fail("the binary printed more dumps than the reference");
    }

    // The first dump is the game as it started on the files the previous kill left.
    rapidjson::Document restored;
    restored.Parse(run.lines.front().c_str());
    if (!restored.IsObject()) {
        return fail("the first line is no dump: " + run.lines.front());
    }
    const std::vector<std::string> problems = restoreProblems(restored, state_, dataDir_);
    if (!problems.empty()) {
        return fail("the restart does not show what the files hold:\n" + joined(problems) +
                    describe(state_));
    }
    // Unless the binary played the reference's life, the reference says nothing of its files.
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        if (!sameGame(run.lines[i], reference_.dumps[i])) {
            return fail("dump " + std::to_string(i) + " left the reference's path\n  binary:    " +
                        run.lines[i] + "\n  reference: " + reference_.dumps[i]);
        }
    }

    const DataFiles found = readDataFiles(dataDir_);
    const SaveHistory history(state_, reference_.writes);
    const int dumps = int(run.lines.size());
    const std::optional<std::size_t> prefix = history.matchingPrefix(dumps, !run.killed, found);
    const PrefixRange range = history.possiblePrefixes(dumps, !run.killed);
    if (!prefix) {
        std::string expected;
        for (std::size_t p = range.first; p <= range.last; ++p) {
            expected +=
                "after " + std::to_string(p) + " writes:\n" + describe(history.stateAfter(p));
        }
        return fail("killed after " + std::to_string(dumps) + " dumps, the files are of no " +
                    "moment between that dump and the next:\n" + describe(found) +
                    "expected one of:\n" + expected);
    }
    result_.betweenDumps += *prefix > range.first ? 1 : 0;
    result_.insideAFrame += history.endsInsideAFrame(*prefix) ? 1 : 0;
    result_.midSave += newTemporaryFiles(before, temporaryFiles(dataDir_)).empty() ? 0 : 1;
    state_ = found;
    return true;
}

bool History::fail(const std::string& what) {
    result_.failure = what + "\n" + keepForReplay();
    return false;
}

std::string History::keepForReplay() const {
    const std::filesystem::path dir = std::filesystem::absolute(settings_.replayDir);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "data", ignored);
    writeDataFiles((dir / "data").string(), state_);
    std::ofstream(dir / "life.script") << reference_.script;
    std::string command = settings_.binary;
    for (const std::string& argument : withDataDir(plan_.arguments, (dir / "data").string())) {
        command += " " + argument;
    }
    return "replay the life with: " + command + " " + (dir / "life.script").string() + "\n";
}

}  // namespace

HistoryResult liveKilledHistory(const HistorySettings& settings) {
    History history(settings);
    return history.live();
}

}  // namespace crash
