// Plays the runner scripts of this folder through tavolin-headless, as a process, and checks
// the state each dump reports. A script names its runner options on a first line
// "# args: ..."; the test adds the data directory, so that scripts run in turn share one.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dumps = std::vector<std::unique_ptr<rapidjson::Document>>;

// The status stays -1 when the process could not be started or did not exit normally, so it cannot
// be mistaken for success. The dumps hold one document per line of output.
struct ScriptRun {
    int status = -1;
    Dumps dumps;
};

// Takes the first line that begins with the marker, wherever it stands, and returns the rest with
// its leading space. A script without such a line, or one that cannot be opened, gives no options.
std::string argsOf(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    const std::string marker = "# args:";
    while (std::getline(file, line)) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        if (line.rfind(marker, 0) == 0) {
            return line.substr(marker.size());
        }
    }
    return "";
}

// Runs one script to its end and parses its standard output. The shell splits the command at
// spaces, which separates the script's options, so the paths must not contain any. Error output is
// discarded and cannot mix with the dumps.
ScriptRun runScript(const std::string& path, const std::string& dataDir) {
    const std::string command = std::string(TAVOLIN_HEADLESS) + " " + argsOf(path) +
                                " --data-dir " + dataDir + " " + path + " 2>/dev/null";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::string out;
    std::array<char, 4096> chunk;
    // Reads until the process closes its output, before waiting for it in pclose(); otherwise a
    // runner with much to write could be cut off.
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        out.append(chunk.data(), n);
    }
    const int raw = pclose(pipe);
    // pclose() returns a wait status, not the exit code, which has to be extracted. Death by a
    // signal has no exit code and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        auto dump = std::make_unique<rapidjson::Document>();
        dump->Parse(line.c_str());
        // A line that is not an object fails the test but is still added, so the number of dumps
        // goes on matching the number of lines.
        EXPECT_TRUE(dump->IsObject()) << "not one JSON object: " << line;
        run.dumps.push_back(std::move(dump));
    }
    return run;
}

// The value must be an array of strings, since rapidjson asserts on other types.
std::vector<std::string> strings(const rapidjson::Value& array) {
    std::vector<std::string> items;
    for (const auto& item : array.GetArray()) {
        items.emplace_back(item.GetString());
    }
    return items;
}

// A fragment is enough, so a log line may carry more text around the words looked for.
bool contains(const rapidjson::Value& array, const std::string& fragment) {
    for (const std::string& item : strings(array)) {
        if (item.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The shapes in the tray, -1 for an empty slot.
std::vector<int> trayShapes(const rapidjson::Value& dump) {
    std::vector<int> shapes;
    for (const auto& slot : dump["tray"].GetArray()) {
        shapes.push_back(slot.IsNull() ? -1 : slot["shape"].GetInt());
    }
    return shapes;
}

const std::vector<std::string> EMPTY_BOARD(8, "00000000");

// One test: the scripts to run and what their dumps must say. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct ScriptCase {
    std::string name;
    // Run in order on one data directory.
    std::vector<std::string> scripts;
    // The total over all the scripts. It is compared before the check runs, which lets the checks
    // index the dumps without testing the size.
    std::size_t dumps;
    // The dumps of every script, in order.
    std::function<void(const Dumps&)> check;
};

// Expects six dumps: the tutorial as built, after a missed drop, after each of three good drops,
// and once more when the label has had time to catch up.
void checkTutorial(const Dumps& d) {
    const rapidjson::Value& built = *d[0];
    EXPECT_EQ(built["state"].GetInt(), 1);
    EXPECT_EQ(strings(built["board"]),
              (std::vector<std::string>{"00000000", "00000000", "00000000", "33303333", "33303333",
                                        "33303333", "00000000", "00000000"}));
    EXPECT_EQ(trayShapes(built), (std::vector<int>{-1, 3, -1}));

    const rapidjson::Value& missed = *d[1];
    EXPECT_EQ(missed["state"].GetInt(), 1);
    EXPECT_EQ(strings(missed["board"]), strings(built["board"]));
    // Back at its old height, the piece has returned to the tray after the miss.
    EXPECT_EQ(missed["tray"][1]["y"].GetDouble(), built["tray"][1]["y"].GetDouble());
    EXPECT_EQ(strings(missed["sounds"]),
              (std::vector<std::string>{"res/sound/block_pickup.mp3",
                                        "res/sound/Block_Misplacing_Sound.mp3"}));

    const int states[] = {2, 3, 6};
    // Running totals of the three gains: 33, then 97, then 222.
    const int scores[] = {33, 33 + 64, 33 + 64 + 125};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step + 1);
        // The first two dumps precede the good drops, so step 0 is found in dump 2 and step 2 in
        // dump 4.
        const rapidjson::Value& after = *d[std::size_t(step) + 2];
        EXPECT_EQ(after["state"].GetInt(), states[step]);
        EXPECT_EQ(after["score"].GetInt(), scores[step]);
        EXPECT_EQ(after["combo"].GetInt(), step + 1);
        // The running label climbs after each gain; it never runs ahead of the score.
        EXPECT_LE(std::stoi(after["labels"]["score"].GetString()), scores[step]);
    }
    const rapidjson::Value& last = *d[4];
    EXPECT_EQ(strings(last["board"]), EMPTY_BOARD);
    EXPECT_TRUE(last["store"]["isTutorialFinished"].GetBool());
    for (const int shape : trayShapes(last)) {
        EXPECT_GE(shape, 0) << "a normal tray follows the tutorial";
    }
    EXPECT_TRUE(contains(last["log"], "=== c++ showBanner"));
    EXPECT_EQ(std::string((*d[5])["labels"]["score"].GetString()), std::to_string(scores[2]))
        << "the running label has caught up";
}

// Four dumps: the dealt tray, the board after a clearing drop, the end of the round and its
// results. The game_over_keys script has to produce the same four first.
void checkGameOver(const Dumps& d) {
    EXPECT_EQ(trayShapes(*d[0]), (std::vector<int>{1, 34, 0}));
    const rapidjson::Value& cleared = *d[1];
    EXPECT_EQ(strings(cleared["board"]), EMPTY_BOARD);
    EXPECT_EQ(cleared["score"].GetInt(), 2 + 2 * 10);
    EXPECT_EQ(cleared["combo"].GetInt(), 1);
    EXPECT_EQ(trayShapes(cleared), (std::vector<int>{-1, 34, 0}));
    EXPECT_TRUE(contains(cleared["sounds"], "res/sound/sfx_combo_2.mp3"));

    // One more point takes 22 to 23 and the combo falls back to 0. The best is already stored
    // here, before the results open.
    const rapidjson::Value& over = *d[2];
    EXPECT_EQ(over["state"].GetInt(), 7);
    EXPECT_EQ(over["score"].GetInt(), 23);
    EXPECT_EQ(over["combo"].GetInt(), 0);
    EXPECT_TRUE(over["tray"][1]["gray"].GetBool()) << "the square fits nowhere";
    EXPECT_EQ(over["store"]["highScore"].GetInt(), 23);
    EXPECT_EQ(over["store"]["highScoreCount"].GetInt(), 1);
    EXPECT_TRUE(contains(over["sounds"], "res/sound/lose.mp3"));
    EXPECT_TRUE(contains(over["log"], "=== c++ reloadAds"));

    const rapidjson::Value& results = *d[3];
    EXPECT_TRUE(contains(results["log"], "the round is over with 23 points"));
    // The first round's score is a record: the new-record popup opens instead of the result.
    EXPECT_TRUE(results["popups"]["newRecord"].IsTrue());
    // IsTrue() is simply false for a value that is not a boolean, where GetBool() would assert.
    EXPECT_FALSE(results["popups"]["result"].IsTrue());
    EXPECT_TRUE(contains(results["sounds"], "res/sound/layer_in.mp3"));
    EXPECT_TRUE(contains(results["log"], "=== c++ showGameOverAd"));
}

// The round of game_over.script by keys, and Enter in the new-record popup: a new round.
void checkGameOverByKeys(const Dumps& d) {
    checkGameOver(d);
    // The fifth dump, which only the script played by keys produces.
    const rapidjson::Value& again = *d[4];
    EXPECT_TRUE(contains(again["sounds"], "res/sound/layer_out.mp3")) << "Enter pressed play again";
    EXPECT_EQ(again["state"].GetInt(), 6);
    EXPECT_EQ(again["score"].GetInt(), 0);
    EXPECT_EQ(strings(again["board"]), EMPTY_BOARD);
    EXPECT_FALSE(again["popups"]["newRecord"].IsTrue());
}

// The same drops by finger and by keys: the same boards, scores and combos after each.
void checkClears(const Dumps& d) {
    const std::vector<std::vector<std::string>> boards = {
        {"00000000", "00000000", "22222220", "00000000", "00000000", "00000000", "00000000",
         "00000000"},
        EMPTY_BOARD,
        {"00000000", "00000000", "00000000", "00000000", "00555000", "00555000", "00555000",
         "00000000"},
    };
    // The third drop leaves its nine cells on the board and clears nothing: it adds 9 points, 38
    // to 47, and ends the combo of 2.
    const int scores[] = {22, 38, 47};
    const int combos[] = {1, 2, 0};
    for (std::size_t drop = 0; drop < 3; ++drop) {
        SCOPED_TRACE(drop + 1);
        EXPECT_EQ(strings((*d[drop])["board"]), boards[drop]);
        EXPECT_EQ((*d[drop])["score"].GetInt(), scores[drop]);
        EXPECT_EQ((*d[drop])["combo"].GetInt(), combos[drop]);
    }
}

// The two dumps come from separate processes that share only the data directory, so whatever
// agrees in them was saved by the first and loaded by the second.
void checkSavedRound(const Dumps& d) {
    const rapidjson::Value& played = *d[0];
    const rapidjson::Value& resumed = *d[1];
    EXPECT_EQ(strings(resumed["board"]), strings(played["board"]));
    // Two empty boards would be equal as well and prove nothing about the restore.
    EXPECT_NE(strings(played["board"]), EMPTY_BOARD);
    // The two used slots must stay empty after the restart; a newly dealt tray would have filled
    // them.
    EXPECT_EQ(trayShapes(played), (std::vector<int>{-1, -1, 28}));
    EXPECT_EQ(trayShapes(resumed), trayShapes(played));
    EXPECT_EQ(played["score"].GetInt(), 4);
    EXPECT_EQ(resumed["score"].GetInt(), 4);
    EXPECT_EQ(resumed["highScore"].GetInt(), 4);
    EXPECT_EQ(resumed["state"].GetInt(), 6);
}

// Looks only at the last dump: the demo has to end in the same state as a resumed round, with the
// tutorial finished.
void checkDemo(const Dumps& d) {
    const rapidjson::Value& last = *d.back();
    EXPECT_EQ(last["state"].GetInt(), 6);
    EXPECT_TRUE(last["store"]["isTutorialFinished"].GetBool());
}

class ScriptRounds : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRounds, PlaysThroughAndReports) {
    const ScriptCase& c = GetParam();
    // mkdtemp() writes the chosen name over the X's, so this must be a writable array, and the
    // path is copied only after the call.
    char pattern[] = "/tmp/tavolin-scripts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dataDir = pattern;
    Dumps all;
    for (const std::string& script : c.scripts) {
        SCOPED_TRACE(script);
        ScriptRun run = runScript(script, dataDir);
        ASSERT_EQ(run.status, 0);
        for (auto& dump : run.dumps) {
            // Moved, since the documents are held by unique pointers; the order of scripts and of
            // their dumps is kept.
            all.push_back(std::move(dump));
        }
    }
    // Removed before the count is checked, so a wrong number of dumps does not leave the directory
    // behind. The dumps are in memory by now.
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(all.size(), c.dumps);
    c.check(all);
}

// The name is appended directly, so the directory must end with a separator.
std::string here(const char* name) {
    return std::string(TAVOLIN_SCRIPTS_DIR) + name;
}

// Touch and key versions of the tutorial and of the clears share one check, which holds both ways
// of playing to the same results. The number in each case is its total of dumps and has to change
// when a script gains or loses one.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRounds,
    ::testing::Values(
        ScriptCase{"Tutorial", {here("tutorial.script")}, 6, checkTutorial},
        ScriptCase{"TutorialByKeys", {here("tutorial_keys.script")}, 6, checkTutorial},
        ScriptCase{"Clears", {here("clears_touch.script")}, 3, checkClears},
        ScriptCase{"ClearsByKeys", {here("clears_keys.script")}, 3, checkClears},
        ScriptCase{"GameOver", {here("game_over.script")}, 4, checkGameOver},
        ScriptCase{"GameOverByKeys", {here("game_over_keys.script")}, 5, checkGameOverByKeys},
        ScriptCase{"SavedRound",
                   {here("saved_round_play.script"), here("saved_round_resume.script")},
                   2,
                   checkSavedRound},
        ScriptCase{"Demo", {TAVOLIN_DEMO_SCRIPT}, 4, checkDemo}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

}  // namespace
