// The command line of the scripted runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/session/recording_start.h"

namespace runner {

enum class StartMode { LOADING, GAME };

using StoreValue = std::variant<bool, std::int32_t>;

struct RunnerOptions {
    // Empty or "-": standard input.
    std::string scriptPath;
    // Empty: a new temporary directory, removed at exit.
    std::string dataDir;
    std::optional<std::uint32_t> seed;
    StartMode start = StartMode::LOADING;
    std::vector<std::pair<std::string, StoreValue>> settings;
    std::optional<std::string> statsBase;
    // Check the game's invariants after every event, and stop at the first that breaks.
    bool checkInvariants = false;
    // A recorded session to play instead of a script; it brings its own start.
    std::string replayPath;
    // What a replay takes from its recording: the view's frame size (else the design's) and the
    // start, whose files are written into the data directory before the store loads.
    std::optional<eng::Size> frameSize;
    std::optional<eng::RecordingStart> recordedStart;
};

struct OptionsResult {
    bool ok = false;
    std::string error;
    RunnerOptions options;
};

OptionsResult parseRunnerOptions(const std::vector<std::string>& args);

}  // namespace runner
