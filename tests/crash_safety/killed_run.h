// The real binary as a process, killed with SIGKILL part way through its script.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace crash {

struct KilledRun {
    // Every whole line it printed, newlines left out; a line cut by the kill is dropped.
    std::vector<std::string> lines;
    // False when it ended by itself before the kill came.
    bool killed = false;
    // Its exit status when it ended by itself.
    int exitStatus = -1;
    std::string error;
};

// The binary started ahead of its script: it loads and sets itself up, then waits for the
// script on its standard input before it touches its data directory, so that the test can
// make up the script meanwhile.
class BinaryRun {
  public:
    BinaryRun(const std::string& binary, const std::vector<std::string>& arguments);
    ~BinaryRun();
    BinaryRun(const BinaryRun&) = delete;
    BinaryRun& operator=(const BinaryRun&) = delete;

    // Sends `script`, waits for the first line (the game as it started), then kills the binary
    // `delay` later and reads what it printed before it died; with no delay it lets it run to
    // its end. Standard error goes nowhere.
    KilledRun finish(const std::string& script, std::optional<std::chrono::microseconds> delay);

  private:
    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string error_;
};

KilledRun runAndKill(const std::string& binary, const std::vector<std::string>& arguments,
                     const std::string& script, std::optional<std::chrono::microseconds> delay);

}  // namespace crash
