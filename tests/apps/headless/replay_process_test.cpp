// tavolin-headless --replay as a process, on a recording written here as a platform would: a
// returning player's start, the loading screen, a drag and its settling. The replay must end
// where the recording ended, stop at the last whole frame of a cut one, and refuse a foreign or
// malformed one by its line.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/backend/desktop/desktop_host.h"
#include "headless_process.h"

namespace {

using testing_support::runHeadless;

std::string startBlock(const std::string& version) {
    return "tavolin-recording 1\nversion " + version +
           "\nplatform test\nstart loading\nview 984 1688\nseed 5\n"
           "file settings.json \"{\\\"isAgree\\\": true, \\\"isTutorialFinished\\\": true, "
           "\\\"nameIsVirifyed\\\": true, \\\"coin\\\": 7}\"\nbegin\n";
}

// The loading screen hands over within 4 s; then tray slot 0 is dragged over the board.
const std::string SESSION = startBlock(eng::projectVersion()) +
                            "frame 0.0166666675 x240\n"
                            "touch began 0 204 200\n"
                            "frame 0.0166666675\n"
                            "touch moved 0 300 450\n"
                            "frame 0.0171003155\n"
                            "touch moved 0 390 640\n"
                            "frame 0.0162121113\n"
                            "touch ended 0 390 640\n"
                            "frame 0.0166666675 x90\n";

// The member's value as the dump writes it, for doctoring a final state.
std::string memberText(const std::string& dump, const std::string& member) {
    const std::size_t at = dump.find("\"" + member + "\":");
    const std::size_t from = at + member.size() + 3;
    std::size_t to = from;
    for (int depth = 0; to < dump.size(); ++to) {
        const char c = dump[to];
        depth += (c == '[' || c == '{') - (c == ']' || c == '}');
        if (depth < 0 || (depth == 0 && c == ',')) {
            break;
        }
    }
    return dump.substr(from, to - from);
}

TEST(ReplayProcess, ARecordingWithItsFinalStateMustEndInIt) {
    const auto plain = runHeadless("--check-invariants --replay", SESSION);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find("stops after line 17 without its final state"), std::string::npos)
        << plain.err;
    const std::string dump = plain.out.substr(0, plain.out.find('\n'));
    ASSERT_NE(dump.find("\"scene\":\"game\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"coin\":7"), std::string::npos) << "the recorded store: " << dump;

    const auto same = runHeadless("--replay", SESSION + "final " + dump + "\n");
    EXPECT_EQ(same.status, 0) << same.err;
    // The log holds the device's new identifier of each run.
    const auto withoutLog = [](const std::string& out) {
        return out.substr(0, out.find(",\"log\":"));
    };
    EXPECT_EQ(withoutLog(same.out), withoutLog(plain.out));
    EXPECT_EQ(same.err.find("stops after"), std::string::npos) << same.err;

    // Each member the replay compares, doctored in the recording's final state.
    const std::vector<std::pair<std::string, std::string>> doctored = {
        {"state", "7"},
        {"score", "123456"},
        {"coins", "0"},
        {"board", "[\"11111111\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"]"},
        {"tray", "[null,null,null]"},
        {"popups", "null"},
        {"store", "{}"},
    };
    for (const auto& [member, value] : doctored) {
        std::string final = dump;
        const std::string was = memberText(dump, member);
        final.replace(final.find("\"" + member + "\":" + was), member.size() + 3 + was.size(),
                      "\"" + member + "\":" + value);
        const auto differs = runHeadless("--replay", SESSION + "final " + final + "\n");
        EXPECT_EQ(differs.status, 1) << member;
        EXPECT_NE(differs.err.find("ends with another \"" + member +
                                   "\" than the recording: "
                                   "recorded " +
                                   value + ", replayed " + was),
                  std::string::npos)
            << differs.err;
    }
}

// The saved round the session started from is the replay's too: the board and the tray's
// shapes come back as the player left them.
TEST(ReplayProcess, TheRecordedSavedRoundIsRestored) {
    std::string resumed = startBlock(eng::projectVersion());
    resumed.insert(resumed.find("begin\n"),
                   R"(file blockgame.json "{\"blocks\":[{\"indexBlock\":0,\"preIndex\":2}],)"
                   R"(\"boards\":[{\"color\":5,\"row\":7,\"column\":0},)"
                   R"({\"color\":2,\"row\":0,\"column\":7}]}")"
                   "\n");
    const auto run = runHeadless("--replay", resumed + "frame 0.0166666675 x240\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"board\":[\"00000002\",\"00000000\",\"00000000\",\"00000000\","
                           "\"00000000\",\"00000000\",\"00000000\",\"50000000\"]"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"tray\":[null,null,{\"shape\":0,"), std::string::npos) << run.out;
}

// Three seconds in the background, between the drop and its line check, change nothing: the
// window's lifecycle reaches the game in the replay as it did on the platform.
TEST(ReplayProcess, FramesInTheBackgroundRunNothing) {
    std::string away = SESSION;
    const std::string drop = "touch ended 0 390 640\n";
    away.insert(away.find(drop) + drop.size(),
                "window focus-lost\nwindow background\nframe 0.100000001 x30\n"
                "window foreground\nwindow focus-gained\n");
    const auto here = runHeadless("--check-invariants --replay", SESSION);
    const auto there = runHeadless("--check-invariants --replay", away);
    ASSERT_EQ(there.status, 0) << there.err;
    const auto withoutLog = [](const std::string& out) {
        return out.substr(0, out.find(",\"log\":"));
    };
    EXPECT_EQ(withoutLog(there.out), withoutLog(here.out));
}

TEST(ReplayProcess, ACutRecordingPlaysToItsLastWholeFrameAndSaysWhere) {
    // Seeded, and the cut is named on failure; the reader's own test cuts at every byte.
    std::mt19937 pick(20261226);
    const std::size_t body = startBlock(eng::projectVersion()).size();
    const std::size_t cut = body + pick() % (SESSION.size() - body);
    const std::string kept = SESSION.substr(0, cut);
    const int wholeLines = int(std::count(kept.begin(), kept.end(), '\n'));
    const auto run = runHeadless("--check-invariants --replay", kept);
    ASSERT_EQ(run.status, 0) << "cut at byte " << cut << ": " << run.err;
    EXPECT_NE(run.err.find("stops after line " + std::to_string(wholeLines) + " without"),
              std::string::npos)
        << "cut at byte " << cut << ": " << run.err;
    EXPECT_EQ(run.out.find("\"time\":"), 1u) << run.out;
}

TEST(ReplayProcess, AForeignOrMalformedRecordingIsRefusedByItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {startBlock("0.0.1-other") + "frame 0.1\n", "line 2: version 0.0.1-other: recorded by"},
        {startBlock(eng::projectVersion()) + "frame 0.1\ntouch began 0 x y\n",
         "line 10: touch began 0 x y: usage: touch"},
        {"frame 0.1\n", "line 1: frame 0.1: not a recording"},
    };
    for (const auto& [text, error] : cases) {
        const auto run = runHeadless("--replay", text);
        EXPECT_EQ(run.status, 2) << error;
        EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

}  // namespace
