// One life of the game played without a kill, in a child process of the test (the game screen
// is one per process): the runner in-process on a scratch copy of the data, the life's script
// made up by the player as it plays, and every write of the store's and the round's files
// recorded with the number of dumps printed before it. The binary replays the script on the
// real data and is killed; this run says what it may have left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/crash_safety/data_files.h"
#include "tests/crash_safety/save_history.h"

namespace crash {

struct LifePlan {
    // The runner's command line, --data-dir left out.
    std::vector<std::string> arguments;
    std::uint32_t playerSeed = 0;
    int moves = 0;
};

struct LifeReference {
    std::string script;
    // The dump lines, without their newlines.
    std::vector<std::string> dumps;
    std::vector<SavedWrite> writes;
};

// Plays the life from `start`, written into `scratchDir` first. False, with `error`, when the
// child fails or dies.
bool playReferenceLife(const DataFiles& start, const std::string& scratchDir, const LifePlan& plan,
                       LifeReference& life, std::string& error);

}  // namespace crash
