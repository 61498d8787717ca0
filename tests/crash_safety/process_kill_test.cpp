// The game process killed with SIGKILL at random moments while it saves, hundreds of times.
// Several histories run side by side, each in a process of its own, each life continuing on the
// files the last kill left: every restart must load the store and the saved round without a
// complaint and show exactly what they hold, and the files must be those of one moment of the
// killed life's reference run, between its last dump and its next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/crash_safety/kill_history.h"

namespace {

using namespace crash;

constexpr long DEFAULT_KILLS = 300;
constexpr long DEFAULT_HISTORIES = 3;

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 ? value : fallback;
}

struct Worker {
    pid_t pid = -1;
    int report = -1;
};

// The result travels as its counts on one line, then the failure's text.
std::string encode(const HistoryResult& result) {
    std::ostringstream out;
    out << result.kills << " " << result.writes << " " << result.midSave << " "
        << result.betweenDumps << " " << result.insideAFrame << " " << result.ranToEnd << "\n"
        << result.failure;
    return out.str();
}

HistoryResult decode(const std::string& text) {
    HistoryResult result;
    std::istringstream in(text);
    in >> result.kills >> result.writes >> result.midSave >> result.betweenDumps >>
        result.insideAFrame >> result.ranToEnd;
    if (!in) {
        result.failure = "the history's process sent no result";
        return result;
    }
    in.get();
    result.failure.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

Worker startHistory(const HistorySettings& settings) {
    Worker worker;
    int channel[2];
    if (::pipe(channel) != 0) {
        return worker;
    }
    worker.pid = ::fork();
    if (worker.pid == 0) {
        ::close(channel[0]);
        const std::string report = encode(liveKilledHistory(settings));
        std::size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t written = ::write(channel[1], report.data() + sent, report.size() - sent);
            if (written <= 0 && errno != EINTR) {
                ::_exit(1);
            }
            sent += written > 0 ? std::size_t(written) : 0;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    worker.report = channel[0];
    return worker;
}

HistoryResult finishHistory(const Worker& worker) {
    if (worker.pid < 0) {
        HistoryResult failed;
        failed.failure = "cannot start the history's process";
        return failed;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(worker.report, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, std::size_t(got));
    }
    ::close(worker.report);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return decode(text);
}

TEST(ProcessKill, EveryRestartFindsTheFilesOfOneMomentOfTheKilledLife) {
    const long kills = fromEnvironment("TAVOLIN_KILLS", DEFAULT_KILLS);
    const long seed = fromEnvironment("TAVOLIN_KILL_SEED", 1);
    const long histories =
        std::min(kills, fromEnvironment("TAVOLIN_KILL_HISTORIES", DEFAULT_HISTORIES));
    std::vector<Worker> workers;
    for (long h = 0; h < histories; ++h) {
        HistorySettings settings;
        settings.binary = TAVOLIN_HEADLESS;
        settings.kills = kills / histories + (h < kills % histories ? 1 : 0);
        settings.seed = std::uint32_t(seed * 1000 + h);
        settings.replayDir = "crash_safety_failure_" + std::to_string(h);
        workers.push_back(startHistory(settings));
    }
    HistoryResult total;
    for (long h = 0; h < histories; ++h) {
        const HistoryResult result = finishHistory(workers[std::size_t(h)]);
        EXPECT_TRUE(result.failure.empty())
            << "history " << h << " of TAVOLIN_KILL_SEED=" << seed << " TAVOLIN_KILLS=" << kills
            << " TAVOLIN_KILL_HISTORIES=" << histories << ", " << result.failure;
        total.kills += result.kills;
        total.writes += result.writes;
        total.midSave += result.midSave;
        total.betweenDumps += result.betweenDumps;
        total.insideAFrame += result.insideAFrame;
        total.ranToEnd += result.ranToEnd;
    }
    std::printf(
        "%ld kills in %ld histories, over %zu saves of the references: %ld cut a write short "
        "(a fresh temporary file), %ld came after some of the saves between two dumps, %ld left "
        "the files between two writes of one frame, %ld found the life over\n",
        total.kills, histories, total.writes, total.midSave, total.betweenDumps, total.insideAFrame,
        total.ranToEnd);
    EXPECT_EQ(total.kills, kills);
    // Without kills inside writes this test would prove nothing about them.
    EXPECT_GT(total.midSave, 0) << "no kill landed inside a write";
}

}  // namespace
