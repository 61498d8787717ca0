// tavolin-headless --replay as a process, on a recording written here as a platform would: a
// returning player's start, the loading screen, a drag and its settling. The replay must end
// where the recording ended, stop at the last whole frame of a cut one, and refuse a foreign or
// malformed one by its line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/backend/desktop/desktop_host.h"
#include "headless_process.h"

namespace {

using testing_support::runHeadless;
using testing_support::runHeadlessIn;

// A fresh directory for one test, removed with it.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        path = (std::filesystem::temp_directory_path() / "tavolin-replay-XXXXXX").string();
        if (!mkdtemp(path.data())) {
            path.clear();
        }
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
        return path + "/" + name;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string path;
};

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

// A replay writes its recording's files into its data directory or nowhere: with a directory
// the game may not use, nothing lands in the current one, and a file of any other name is a bad
// line, so a recording cannot plant ~/.bashrc.
TEST(ReplayProcess, TheRecordedFilesGoIntoTheDataDirectoryOrNowhere) {
    ScratchDirectory here, shared, data;
    ASSERT_EQ(chmod(shared.path.c_str(), 0777), 0);
    const std::string session = here.write("session.txt", SESSION);
    std::string planting = SESSION;
    planting.insert(planting.find("begin\n"), "file .bashrc \"echo planted\"\n");
    const std::string planted = here.write("planted.txt", planting);

    const auto refused =
        runHeadlessIn(here.path, "--data-dir " + shared.path + " --replay " + session);
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("no writable data directory for the recording's files (other users "
                               "may write to it)"),
              std::string::npos)
        << refused.err;
    const auto bad = runHeadlessIn(here.path, "--data-dir " + data.path + " --replay " + planted);
    EXPECT_EQ(bad.status, 2) << bad.err;
    EXPECT_NE(bad.err.find("line 8: file .bashrc \"echo planted\": a recording holds only the "
                           "files settings.json and blockgame.json"),
              std::string::npos)
        << bad.err;
    EXPECT_EQ(here.names(), (std::vector<std::string>{"planted.txt", "session.txt"}));
    EXPECT_TRUE(shared.names().empty());
    EXPECT_TRUE(data.names().empty());

    const auto kept = runHeadlessIn(here.path, "--data-dir " + data.path + " --replay " + session);
    EXPECT_EQ(kept.status, 0) << kept.err;
    // The store rewrites the recorded file in its own form.
    EXPECT_NE(testing_support::readWholeFile(data.path + "/settings.json").find("\"coin\": 7"),
              std::string::npos);
    EXPECT_EQ(here.names(), (std::vector<std::string>{"planted.txt", "session.txt"}));
}

// What is no recording file is refused at once, saying what it is, rather than read for ever,
// waited on, or taken whole into memory.
TEST(ReplayProcess, WhatIsNoRecordingFileIsRefusedSayingWhatItIs) {
    ScratchDirectory scratch;
    const std::string fifo = scratch.path + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = scratch.path + "/huge.txt";
    std::filesystem::resize_file(scratch.write("huge.txt", SESSION), (std::uint64_t(3) << 29));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {scratch.path, ": is a directory, not a recording"},
        {fifo, ": is not a regular file"},
        {"/dev/zero", ": is not a regular file"},
        {huge, ": holds 1610612736 bytes, more than the 1 GiB a recording may hold"},
    };
    for (const auto& [path, message] : cases) {
        const auto run = runHeadlessIn("", "--replay " + path);
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_NE(run.err.find(path + message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Runs and states far beyond any session are refused by their line or compared without
// recursion, and the message stays short however long the value.
TEST(ReplayProcess, HostileRunsAndFinalStatesAreBounded) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto nested = runHeadless("--replay", SESSION + "final {\"state\":" + deep + "}\n");
    EXPECT_EQ(nested.status, 1) << nested.err.substr(0, 300);
    EXPECT_NE(nested.err.find("ends with another \"state\" than the recording: recorded [[[["),
              std::string::npos)
        << nested.err.substr(0, 300);
    EXPECT_LT(nested.err.size(), 4000u);

    const auto endless = runHeadless("--replay", SESSION + "frame 0.0166666675 x2147483647\n");
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("line 18: frame 0.0166666675 x2147483647: more than the 10000000 "
                               "frames a recording may hold"),
              std::string::npos)
        << endless.err;
}

// A phone gives several fingers at once, and its coordinates may be subnormal floats: both
// replay under the invariants, and reach the same end as the session without them.
TEST(ReplayProcess, SeveralFingersAndSubnormalNumbersReplay) {
    std::string fingers = SESSION;
    const std::string moved = "touch moved 0 300 450\n";
    fingers.insert(fingers.find(moved) + moved.size(),
                   "touch began 1 1.40129846e-45 -1.17549421e-38\nframe 0.0166666675\n"
                   "touch began 2 900 1600\ntouch moved 1 5 5\nframe 0.0166666675\n"
                   "touch ended 2 900 1600\ntouch cancelled 1 5 5\n");
    const auto run = runHeadless("--check-invariants --replay", fingers);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("without its final state"), std::string::npos) << run.err;
}

}  // namespace
