// The runner as a process: exit statuses and the dump, as scripts and tools see them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct ProcessRun {
    int status = -1;
    std::string out;
};

ProcessRun runHeadless(const std::string& arguments, const std::string& script) {
    std::string command = std::string("printf '%b' '") + script + "' | " TAVOLIN_HEADLESS " " +
                          arguments + " 2>/dev/null";
    ProcessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.out.append(chunk.data(), n);
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(RunnerProcess, ExitStatusTellsBadInputFromFailure) {
    EXPECT_EQ(runHeadless("", "wait 0.1\\n").status, 0);
    EXPECT_EQ(runHeadless("--bogus", "").status, 2);
    EXPECT_EQ(runHeadless("", "wiat 1\\n").status, 2);
    EXPECT_EQ(runHeadless("", "tap no_such_node\\n").status, 1);
}

TEST(RunnerProcess, DumpIsOneJsonLineWithTheStoreAndTheLogSinceTheLastDump) {
    ProcessRun run = runHeadless("--set coin=0 --set isAgree=true", "dump\\ndump\\n");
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
    second.Parse(run.out.substr(newline + 1).c_str());
    ASSERT_TRUE(second.IsObject()) << run.out;
    EXPECT_EQ(second["log"].Size(), 0u);
}

TEST(RunnerProcess, DataDirectoryKeepsTheStoreAcrossRuns) {
    char pattern[] = "/tmp/tavolin-runner-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    ASSERT_EQ(runHeadless("--data-dir " + dir + " --set highScore=77", "").status, 0);
    ProcessRun second = runHeadless("--data-dir " + dir, "dump\\n");
    ASSERT_EQ(second.status, 0);
    rapidjson::Document dump;
    dump.Parse(second.out.c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_EQ(dump["store"]["highScore"].GetInt(), 77);
    std::string cleanup = "rm -rf " + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace
