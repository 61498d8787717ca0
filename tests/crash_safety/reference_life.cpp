/*
 * Plays a life in a forked child and brings back its script, its dump lines and its file writes.
 * The child runs playInChild(), which gathers everything into one string of records and sends it
 * through a pipe when the life is over. The parent reads to the end, reaps the child and has
 * readReport() turn the records into a LifeReference. The two sides share only the record format,
 * so appendRecord() and readReport() must change together.
 */
#include "tests/crash_safety/reference_life.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "apps/headless/game_screen_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/runner_options.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/crash_safety/life_player.h"

namespace crash {
namespace {

// The child's report is a series of records: a tag, a number and a length on one line, then
// that many bytes.
enum RecordTag : char {
    RECORD_SCRIPT = 'S',
    RECORD_DUMP = 'D',
    RECORD_WRITE = 'W',
    RECORD_ERROR = 'E',
};

// A dump of "{}" becomes "D 0 2", a newline and the two bytes. The length lets the bytes hold
// newlines of their own; the number carries meaning only for writes and is 0 elsewhere.
void appendRecord(std::string& out, RecordTag tag, long number, const std::string& bytes) {
    out += char(tag);
    out += " " + std::to_string(number) + " " + std::to_string(bytes.size()) + "\n";
    out += bytes;
}

// A pipe may take only part of the bytes at a time, so this goes on from where the last write
// stopped.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += std::size_t(written);
    }
    return true;
}

// The life in the child; returns its report.
std::string playInChild(const DataFiles& start, const std::string& scratchDir,
                        const LifePlan& plan) {
    std::string report;
    eng::setLogToStandardError(false);
    if (!writeDataFiles(scratchDir, start)) {
        appendRecord(report, RECORD_ERROR, 0, "cannot write the start files into " + scratchDir);
        return report;
    }
    std::vector<std::string> arguments = plan.arguments;
    // The scratch directory is added to a copy, so the plan keeps its arguments as they were.
    arguments.insert(arguments.end(), {"--data-dir", scratchDir});
    runner::OptionsResult parsed = runner::parseRunnerOptions(arguments);
    if (!parsed.ok) {
        appendRecord(report, RECORD_ERROR, 0, "bad runner arguments: " + parsed.error);
        return report;
    }

    // Declared before the runner that prints into it, so it is destroyed after it.
    std::ostringstream out;
    runner::HeadlessRunner headless(parsed.options, std::make_unique<runner::GameScreenDriver>(),
                                    out);
    LifePlayer player(headless, plan.playerSeed);
    // Set before start(), so that writes made while the game loads are recorded too.
    eng::FileUtils::shared().setWriteObserver([&](const std::string& path) {
        // Read back at once: the write has just replaced the file, and nothing else writes it.
        const std::string name = std::filesystem::path(path).filename().string();
        // Writes of other files are left out of the report.
        if (name != STORE_FILE && name != ROUND_FILE) {
            return;
        }
        if (std::optional<std::string> content = eng::FileUtils::shared().readFile(path)) {
            // The clock is a sum of frame times, so rounding absorbs a small error: 2.9999 frames
            // counts as frame 3. Writes of one frame share this number.
            const long frame = std::lround(headless.clock() / runner::HeadlessRunner::FRAME_TIME);
            // After three finished dumps, a write in frame 12 is recorded under number 3, with "12
            // ", the file's name, a newline and the content as its bytes.
            appendRecord(report, RECORD_WRITE, player.dumps(),
                         std::to_string(frame) + " " + name + "\n" + *content);
        }
    });
    std::string error;
    const bool played = headless.start(error) && player.play(plan.moves, error);
    // The observer holds references to this function's locals, so it must be gone before they are,
    // on the failing path as well.
    eng::FileUtils::shared().setWriteObserver(nullptr);
    if (!played) {
        appendRecord(report, RECORD_ERROR, 0, error + "\nafter the script:\n" + player.script());
        return report;
    }
    appendRecord(report, RECORD_SCRIPT, 0, player.script());
    // Each line printed becomes one dump record, in the order of printing.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        appendRecord(report, RECORD_DUMP, 0, line);
    }
    return report;
}

// Walks the records with `at` on the start of the next head. It fills `life` as it goes, so after
// a false return `life` may hold part of a report.
bool readReport(const std::string& report, LifeReference& life, std::string& error) {
    std::size_t at = 0;
    while (at < report.size()) {
        const std::size_t newline = report.find('\n', at);
        if (newline == std::string::npos) {
            error = "a truncated record in the child's report";
            return false;
        }
        std::istringstream head(report.substr(at, newline - at));
        char tag = 0;
        long number = 0;
        std::size_t length = 0;
        head >> tag >> number >> length;
        // Bytes that end exactly at the report's end are accepted; a length reaching past it means
        // the report was cut.
        if (!head || newline + 1 + length > report.size()) {
            error = "a bad record head in the child's report";
            return false;
        }
        std::string bytes = report.substr(newline + 1, length);
        // Steps by the length, not to the next newline, since the bytes may contain some. With the
        // head's newline at 5 and a length of 2, the next head starts at 8.
        at = newline + 1 + length;
        switch (tag) {
            case RECORD_SCRIPT:
                life.script = std::move(bytes);
                break;
            case RECORD_DUMP:
                life.dumps.push_back(std::move(bytes));
                break;
            case RECORD_WRITE: {
                // "FRAME NAME\nCONTENT"
                const std::size_t space = bytes.find(' ');
                const std::size_t newline = bytes.find('\n');
                // File contents may hold spaces too, so the first space counts only if it comes
                // before the first newline.
                if (space == std::string::npos || newline == std::string::npos || space > newline) {
                    error = "a bad write record in the child's report";
                    return false;
                }
                // strtol stops at the space after the frame number, so the whole record can be
                // passed to it.
                life.writes.push_back({bytes.substr(space + 1, newline - space - 1),
                                       bytes.substr(newline + 1), int(number),
                                       std::strtol(bytes.c_str(), nullptr, 10)});
                break;
            }
            case RECORD_ERROR:
                error = "the reference life failed: " + bytes;
                return false;
            default:
                error = std::string("an unknown record '") + tag + "' in the child's report";
                return false;
        }
    }
    return true;
}

}  // namespace

bool playReferenceLife(const DataFiles& start, const std::string& scratchDir, const LifePlan& plan,
                       LifeReference& life, std::string& error) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        error = "no pipe for the reference life";
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        error = "cannot fork the reference life";
        return false;
    }
    if (child == 0) {
        ::close(channel[0]);
        // A life that failed still exits with 0, because its error travels as a record; 1 means
        // the report could not be sent. _exit skips the exit handlers and stdio buffers inherited
        // from the test.
        const bool sent = writeAll(channel[1], playInChild(start, scratchDir, plan));
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[65536];
    // The pipe is emptied before the wait: a report larger than the pipe would otherwise block the
    // child in its write while the parent waits for it to exit.
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        report.append(buffer, std::size_t(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Catches a child that crashed or could not send its report; `status` is the raw wait status,
    // not the exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the reference life's process ended with status " + std::to_string(status);
        return false;
    }
    // Clears what an earlier life left, since readReport() appends to the lists.
    life = LifeReference{};
    return readReport(report, life, error);
}

}  // namespace crash
