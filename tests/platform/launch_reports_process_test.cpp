// The launch reports of the real tavolin-headless process against a server on 127.0.0.1: a
// script that ends at once still delivers them, a silent server holds the exit only for the
// grace, and a server answering without end leaves the process's memory as a normal run has it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "tests/engine/net/local_http_server.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Reply = test::LocalHttpServer::Reply;

struct ProcessRun {
    int status = -1;
    std::chrono::milliseconds took{0};
    // The process's peak resident set.
    long peakKilobytes = 0;
    std::string err;
};

// tavolin-headless with its real start-up, reporting to `server`, playing `script`.
ProcessRun runAgainst(const test::LocalHttpServer& server, const std::string& script) {
    ProcessRun run;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavolin-reports-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string scriptPath = (dir / "run.script").string();
    const std::string errPath = (dir / "err").string();
    std::ofstream(scriptPath) << script;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string base = server.base();
    std::vector<char*> argv = {const_cast<char*>(TAVOLIN_HEADLESS),
                               const_cast<char*>("--stats-base"), base.data(),
                               const_cast<char*>(scriptPath.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, TAVOLIN_HEADLESS, &files, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        rusage usage{};
        wait4(pid, &raw, 0, &usage);
        run.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.peakKilobytes = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&files);
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::filesystem::remove_all(dir);
    return run;
}

TEST(LaunchReports, AScriptThatEndsAtOnceStillDeliversBothReports) {
    test::LocalHttpServer server;
    server.setHandler([](const std::string&) { return Reply::after(1000ms, 200, "ok"); });
    const ProcessRun run = runAgainst(server, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server.requestLines().size(), 2u);
    EXPECT_EQ(server.hangUpsBeforeReply(), 0) << "the process left before the answers";
    EXPECT_EQ(server.repliesSent(), 2);
    EXPECT_GE(run.took, 1000ms);
}

TEST(LaunchReports, ASilentServerHoldsTheExitForTheGraceAlone) {
    test::LocalHttpServer server;
    server.setHandler([](const std::string&) { return Reply::never(); });
    const ProcessRun run = runAgainst(server, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(run.took, eng::HttpClient::QUIT_GRACE);
    // The start-up of a sanitized build takes a second or so of the rest.
    EXPECT_LT(run.took, eng::HttpClient::QUIT_GRACE + 3s);
    EXPECT_NE(run.err.find("HTTP: 2 transfers given up, still open after a grace of 2000 ms"),
              std::string::npos)
        << run.err;
}

struct HugeCase {
    const char* name;
    Reply reply;
};

TEST(LaunchReports, HugeAndEndlessAnswersLeaveTheMemoryOfANormalRun) {
    // Long enough for a flood to fill a body without a bound.
    const std::string script = "wait 60\n";
    test::LocalHttpServer normalServer;
    const ProcessRun normal = runAgainst(normalServer, script);
    ASSERT_EQ(normal.status, 0) << normal.err;

    constexpr std::uint64_t gigabyte = std::uint64_t{1} << 30;
    const HugeCase cases[] = {
        {"1 GB", Reply::streamed(gigabyte, false)},
        {"endless", Reply::streamed(Reply::ENDLESS, false)},
    };
    for (const HugeCase& c : cases) {
        test::LocalHttpServer server;
        server.setHandler([&c](const std::string&) { return c.reply; });
        const ProcessRun run = runAgainst(server, script);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_LT(run.peakKilobytes - normal.peakKilobytes, 50 * 1024)
            << c.name << ": " << run.peakKilobytes << " KB against " << normal.peakKilobytes;
        // Each report's flood is cut, and said so once: in a frame when its completion ran, or
        // as the app quit when the script had ended before.
        std::size_t cuts = 0;
        for (std::size_t at = 0; (at = run.err.find("the answer passed 65536 bytes and was cut off",
                                                    at)) != std::string::npos;
             ++at) {
            ++cuts;
        }
        EXPECT_EQ(cuts, 2u) << c.name << ": " << run.err;
    }
}

}  // namespace
