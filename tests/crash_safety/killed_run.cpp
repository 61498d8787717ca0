/*
 * Runs a program as a child process with pipes on its standard input and output, and collects what
 * it prints until it exits or is killed. The constructor makes the pipes and forks; finish() sends
 * the script, reads the output and reaps the child. The members child_, input_ and output_ hold -1
 * once released, so the destructor cleans up just what finish() has not. A failed constructor
 * leaves its reason in error_, which finish() hands on.
 */
#include "tests/crash_safety/killed_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace crash {
namespace {

// Room for every dump a life prints, so that the binary never waits on a full pipe while the
// test sleeps: the kill must find it saving, not blocked in a write to standard output.
constexpr int OUTPUT_PIPE_BYTES = 1 << 20;

// Appends one chunk and returns true; end of file and a read error both give false, and an
// interrupted read is tried again.
bool readSome(int fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        into.append(buffer, std::size_t(got));
        return true;
    }
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        sent += std::size_t(written);
    }
    return true;
}

// Text after the last newline is left out: "a\nb\nc" gives "a" and "b".
std::vector<std::string> wholeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t newline; (newline = text.find('\n', at)) != std::string::npos;
         at = newline + 1) {
        lines.push_back(text.substr(at, newline - at));
    }
    return lines;
}

[[noreturn]] void becomeBinary(const std::string& binary, const std::vector<std::string>& arguments,
                               int input, int output) {
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDERR_FILENO);
    // execv wants mutable pointers and a closing null. The pointers borrow the caller's strings,
    // which stay alive until the exec replaces the process.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

BinaryRun::BinaryRun(const std::string& binary, const std::vector<std::string>& arguments) {
    // A binary that dies before it has read its script must fail the run, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    // Close-on-exec keeps the original ends out of the binary; the dup2 copies do not inherit the
    // flag. Otherwise the binary would hold the write end of its own input and never see it end.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        error_ = "no pipe for the binary's input";
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        error_ = "no pipe for the binary's output";
        return;
    }
    ::fcntl(output[1], F_SETPIPE_SZ, OUTPUT_PIPE_BYTES);
    child_ = ::fork();
    if (child_ == 0) {
        becomeBinary(binary, arguments, input[0], output[1]);
    }
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (child_ < 0) {
        error_ = "cannot fork the binary";
    }
}

BinaryRun::~BinaryRun() {
    if (input_ >= 0) {
        ::close(input_);
    }
    if (output_ >= 0) {
        ::close(output_);
    }
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

KilledRun BinaryRun::finish(const std::string& script,
                            std::optional<std::chrono::microseconds> delay) {
    KilledRun run;
    if (child_ < 0) {
        run.error = error_;
        return run;
    }
    // The runner reads its whole script before it starts.
    if (!writeAll(input_, script)) {
        run.error = "the binary did not take its whole script";
    }
    ::close(input_);
    input_ = -1;

    // Waiting for a line starts the delay at the game's first output, not at the fork, so loading
    // time does not eat into it.
    std::string printed;
    while (printed.find('\n') == std::string::npos && readSome(output_, printed)) {
    }
    if (delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child_, SIGKILL);
    }
    // What the binary had already put in the pipe outlives it, so reading goes on to end of file.
    while (readSome(output_, printed)) {
    }
    ::close(output_);
    output_ = -1;

    int status = 0;
    // Until this call a child that ended early keeps its pid and its own status, so a late kill
    // changes neither.
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.lines = wholeLines(printed);
    return run;
}

KilledRun runAndKill(const std::string& binary, const std::vector<std::string>& arguments,
                     const std::string& script, std::optional<std::chrono::microseconds> delay) {
    BinaryRun run(binary, arguments);
    return run.finish(script, delay);
}

}  // namespace crash
