// The runner as a process: exit statuses and the dump, as scripts and tools see them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/apps/headless/headless_process.h"

namespace {

using testing_support::ProcessRun;
using testing_support::runHeadless;

// Status 2 is for input that is refused, here an unknown option and a misspelt command word.
// Status 1 is for a well-formed command that fails when it runs, such as a tap on a node that is
// not there.
TEST(RunnerProcess, ExitStatusTellsBadInputFromFailure) {
    EXPECT_EQ(runHeadless("", "wait 0.1\n").status, 0);
    EXPECT_EQ(runHeadless("--bogus", "").status, 2);
    EXPECT_EQ(runHeadless("", "wiat 1\n").status, 2);
    EXPECT_EQ(runHeadless("", "tap no_such_node\n").status, 1);
}

TEST(RunnerProcess, DumpIsOneJsonLineWithTheStoreAndTheLogSinceTheLastDump) {
    ProcessRun run = runHeadless("--set coin=0 --set isAgree=true", "dump\ndump\n");
    ASSERT_EQ(run.status, 0);
    auto newline = run.out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    rapidjson::Document first;
    first.Parse(run.out.substr(0, newline).c_str());
    ASSERT_TRUE(first.IsObject()) << run.out;
    for (const char* member : {"time", "scene", "state", "board", "tray", "popups", "labels",
                               "store", "log", "sounds", "requests"}) {
        EXPECT_TRUE(first.HasMember(member)) << member;
    }
    EXPECT_EQ(first["store"]["coin"].GetInt(), 0);
    EXPECT_TRUE(first["store"]["isAgree"].GetBool());
    rapidjson::Document second;
    // Everything after the first newline must be one JSON value: rapidjson treats a second root
    // value as an error and leaves the document null, which the next check would catch.
    second.Parse(run.out.substr(newline + 1).c_str());
    ASSERT_TRUE(second.IsObject()) << run.out;
    // No command stands between the two dumps, so the second has nothing new to log.
    EXPECT_EQ(second["log"].Size(), 0u);
}

TEST(RunnerProcess, DataDirectoryKeepsTheStoreAcrossRuns) {
    char pattern[] = "/tmp/tavolin-runner-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    // The script is empty, so the value has to reach the directory through the option and the
    // process's exit alone. The second run gets no --set and can know 77 only from the files.
    ASSERT_EQ(runHeadless("--data-dir " + dir + " --set highScore=77", "").status, 0);
    ProcessRun second = runHeadless("--data-dir " + dir, "dump\n");
    ASSERT_EQ(second.status, 0);
    rapidjson::Document dump;
    dump.Parse(second.out.c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_EQ(dump["store"]["highScore"].GetInt(), 77);
    std::string cleanup = "rm -rf " + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace

namespace {

// Parses the last line of the output, skipping the newlines at its end. For "a\nb\n" the end is 2,
// the newline before it is at 1, and the text from 2 with length 1 is "b". Empty output gives an
// empty text and a null document, so callers check IsObject before reading members.
rapidjson::Document lastDump(const std::string& out) {
    rapidjson::Document dump;
    std::size_t end = out.find_last_not_of('\n');
    std::size_t start = out.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    dump.Parse(out.substr(start, end + 1 - start).c_str());
    return dump;
}

// A player past the tutorial and the name check. The row after the one that uses it leaves
// nameIsVirifyed out, so that the bot has to get through that check itself.
constexpr const char* SEASONED =
    "--start game --set isTutorialFinished=true --set nameIsVirifyed=true";

struct GameCommandCase {
    const char* what;
    const char* arguments;
    const char* script;
    int status;
};

// Slot 3 and a bot count of 0 make a bad line, status 2, while shape 37 or colour 7 is a readable
// line that the game turns down, status 1. A drag that ends off the board still counts as carried
// out, so it exits with 0.
TEST(RunnerProcess, GameCommandsNeedTheGameScreenAndSenseValues) {
    const GameCommandCase cases[] = {
        {"drag from the tutorial's piece", "--start game", "drag 1 5 3\n", 0},
        {"drag from an empty slot", "--start game", "drag 0 5 3\n", 1},
        {"drag off the board", "--start game", "drag 1 12 -3\n", 0},
        {"a slot that does not exist is a bad line", "--start game", "tray 3 0 0\n", 2},
        {"a shape outside the table", "--start game", "tray 0 37 0\n", 1},
        {"a colour outside the colours", "--start game", "tray 0 0 7\n", 1},
        {"emptying a slot", "--start game", "tray 1 -1 0\n", 0},
        {"a whole board", "--start game",
         "board\n10000000\n02000000\n00300000\n00040000\n00005000\n00000600\n00000010\n"
         "00000002\n",
         0},
        {"the loading screen has no tray", "--start loading", "tray 0 0 1\n", 1},
        {"the bot needs a count", "--start game", "bot 0\n", 2},
        {"the monkey needs a count", "--start game", "monkey x\n", 2},
        {"the bot plays a round", SEASONED, "bot 1\n", 0},
        {"the bot passes the name check", "--start game --set isTutorialFinished=true", "bot 1\n",
         0},
        {"the monkey plays on the loading screen too", "--start loading --set isAgree=true",
         "monkey 20\n", 0},
        // Refusing the consent closes the game: a monkey run after it would play nothing.
        {"the monkey fails on a game the consent's refusal closed", "--start loading",
         "wait 5\ntap btn_disagree\nmonkey 1000000\n", 1},
    };
    // Each row is a process of its own, so no board, tray or store carries over to the next.
    for (const GameCommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runHeadless(c.arguments, c.script).status, c.status);
    }
}

TEST(RunnerProcess, DumpShowsTheGameScreen) {
    // Shape -1 empties slot 0, and slot 1 gets shape 9 in colour 3. The eight board lines run from
    // row 0 to row 7, so the last one is what board[7] must show.
    ProcessRun run = runHeadless(
        "--start game --set isTutorialFinished=true --set nameIsVirifyed=true --set coin=5",
        "wait 0.7\ntray 0 -1 0\ntray 1 9 3\n"
        "board\n00000000\n00000000\n00000000\n00000000\n"
        "00000000\n00000000\n00000000\n44000006\ndump\n");
    ASSERT_EQ(run.status, 0);
    rapidjson::Document dump = lastDump(run.out);
    ASSERT_TRUE(dump.IsObject()) << run.out;
    EXPECT_STREQ(dump["scene"].GetString(), "game");
    EXPECT_EQ(dump["state"].GetInt(), 6);
    EXPECT_EQ(dump["coins"].GetInt(), 5);
    EXPECT_FALSE(dump["rotateMode"].GetBool());
    EXPECT_FALSE(dump["inputLocked"].GetBool());
    EXPECT_STREQ(dump["board"][7].GetString(), "44000006");
    EXPECT_TRUE(dump["tray"][0].IsNull());
    EXPECT_EQ(dump["tray"][1]["shape"].GetInt(), 9);
    EXPECT_EQ(dump["tray"][1]["color"].GetInt(), 3);
    EXPECT_FALSE(dump["tray"][1]["gray"].GetBool());
    // The board's centre and the middle tray slot sit on the screen's middle; a piece of two
    // columns rests 22 units right of its slot.
    EXPECT_EQ(dump["boardCenter"][0].GetDouble(), 492);
    // 492 is half of the frame's width of 984. The sum is a whole number, so it can be compared
    // exactly.
    EXPECT_EQ(dump["tray"][1]["x"].GetDouble(), 492 + 22);
    EXPECT_STREQ(dump["labels"]["coins"].GetString(), "5");
    EXPECT_STREQ(dump["labels"]["score"].GetString(), "0");
    // The game screen builds its settings and result popups hidden; the others it has not made.
    for (const char* popup : {"consent", "name", "newRecord"}) {
        EXPECT_TRUE(dump["popups"][popup].IsNull()) << popup;
    }
    for (const char* popup : {"settings", "result"}) {
        EXPECT_TRUE(dump["popups"][popup].IsFalse()) << popup;
    }
}

TEST(RunnerProcess, AHeldDragLeavesThePieceOverItsCell) {
    // With "hold" the finger stays down after the move, so the dump catches the piece before any
    // drop. The tutorial is not marked finished here, and slot 1 holds its piece.
    ProcessRun run =
        runHeadless("--start game --set nameIsVirifyed=true", "wait 1.1\ndrag 1 5 3 hold\ndump\n");
    ASSERT_EQ(run.status, 0);
    rapidjson::Document dump = lastDump(run.out);
    ASSERT_TRUE(dump.IsObject()) << run.out;
    const double cx = dump["boardCenter"][0].GetDouble();
    const double cy = dump["boardCenter"][1].GetDouble();
    // Cell (5, 3) lies half a cell left of the centre and one and a half cells below it.
    EXPECT_NEAR(dump["tray"][1]["x"].GetDouble(), cx - 54, 1e-3);
    // A cell is 108 units. The middle of row 5 is 5.5 rows from the top and the centre is 4, so
    // the piece is 1.5 * 108 = 162 below it; y grows upwards, hence the minus.
    EXPECT_NEAR(dump["tray"][1]["y"].GetDouble(), cy - 162, 1e-3);
    EXPECT_EQ(dump["state"].GetInt(), 1) << "not dropped yet";
}

TEST(RunnerProcess, TheRealStartUpReachesTheGameScreen) {
    // No --start is given, so the run goes through the loading screen. isAgree is set because the
    // consent popup would otherwise wait for an answer.
    ProcessRun run = runHeadless("--set isAgree=true", "dump\nwait 3\ndump\n");
    ASSERT_EQ(run.status, 0);
    const std::size_t newline = run.out.find('\n');
    rapidjson::Document first;
    // Only the first line is parsed here, the dump made before the wait; lastDump takes the one
    // after it.
    first.Parse(run.out.substr(0, newline).c_str());
    ASSERT_TRUE(first.IsObject()) << run.out;
    EXPECT_STREQ(first["scene"].GetString(), "loading");
    EXPECT_TRUE(first["state"].IsNull());
    rapidjson::Document last = lastDump(run.out);
    EXPECT_STREQ(last["scene"].GetString(), "game");
    EXPECT_EQ(last["state"].GetInt(), 1);
}

}  // namespace

namespace {

// Width and height from a PNG file's header; zeros when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return {0, 0};
    }
    // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then the width at 16 and the height at 20.
    unsigned char head[24] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got != sizeof head || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') {
        return {0, 0};
    }
    // PNG numbers are big-endian: the bytes 00 00 03 D8 give 3 * 256 + 216 = 984. Each byte is
    // widened to 32 unsigned bits before the shift, since a plain byte would become a signed int
    // and a high one shifted by 24 would not fit.
    auto big = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    return {big(16), big(20)};
}

TEST(RunnerProcess, ShotWritesAPictureOfTheFrameAtTheFrameSize) {
    char pattern[] = "/tmp/tavolin-shot-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ProcessRun run = runHeadless("--start game", "wait 1.2\nshot " + dir + "/tutorial.png\n");
    ASSERT_EQ(run.status, 0);
    // A picture that was not written reads as 0 by 0 and fails here too.
    EXPECT_EQ(pngSize(dir + "/tutorial.png"), (std::pair<std::uint32_t, std::uint32_t>{984, 1688}));
    // The line itself is well formed, so a path that cannot be written is a failure, status 1, not
    // bad input.
    EXPECT_EQ(runHeadless("--start game", "shot /nonexistent-dir/x.png\n").status, 1);
    EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace

namespace {

TEST(RunnerProcess, CheckedInvariantsStopTheRunAtTheFirstBrokenOne) {
    // A stored balance below zero breaks the coin invariant at the first event.
    const char* script = "wait 0.1\ndump\n";
    ProcessRun checked = runHeadless("--start game --check-invariants --set coin=-5", script);
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("tavolin-headless: line 1: wait 0.1: the invariant \"coins\" broke "
                               "after event 1 of this line: the stored balance is -5"),
              std::string::npos)
        << checked.err;
    EXPECT_EQ(checked.out, "") << "the run stopped before the dump";
    // The same store and script without the option must succeed, which shows that the check alone
    // ended the first run.
    EXPECT_EQ(runHeadless("--start game --set coin=-5", script).status, 0)
        << "nothing is checked without the option";
}

// The members of a dump that follow from the run alone, not from the wall clock.
std::string playedState(const std::string& out) {
    rapidjson::Document dump = lastDump(out);
    // Without a dump the raw output is returned, so a failed comparison shows what the process
    // printed; the member lookups below need an object.
    if (!dump.IsObject()) {
        return "no dump in: " + out;
    }
    std::string state;
    // The log is not listed because it holds a device identifier made anew in each run, which
    // would set two equal plays apart.
    for (const char* member : {"time", "state", "score", "highScore", "coins", "board", "tray"}) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        dump[member].Accept(writer);
        state += std::string(member) + "=" + buffer.GetString() + "\n";
    }
    return state;
}

TEST(RunnerProcess, TheBotAndTheMonkeyReplayUnderTheSameSeed) {
    // Without --start the monkey's 400 steps begin on the loading screen, so the seed has to fix
    // the start-up as well as the round.
    const char* arguments = "--seed 5 --set isAgree=true --set nameIsVirifyed=true";
    const char* script = "monkey 400\nbot 1\ndump\n";
    ProcessRun first = runHeadless(arguments, script);
    ProcessRun second = runHeadless(arguments, script);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(playedState(first.out), playedState(second.out));
    for (const char* summary : {"monkey: ", "bot: "}) {
        const std::size_t at = first.err.find(summary);
        ASSERT_NE(at, std::string::npos) << first.err;
        // Cuts the summary from its own word to the end of the line and looks for the same text in
        // the second run, so its counts must match as well.
        const std::string line = first.err.substr(at, first.err.find('\n', at) - at);
        EXPECT_NE(second.err.find(line), std::string::npos) << line;
    }
}

}  // namespace
