// One continuing history of kills: a data directory on disk, a first start that makes its
// files, then life after life of the real binary, each replaying a reference life from the
// files the previous kill left and killed at a random moment, each kill's files checked against
// the reference and loaded by the next life's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace crash {

struct HistorySettings {
    std::string binary;
    long kills = 0;
    std::uint32_t seed = 0;
    // Where a failed life is kept for its replay.
    std::string replayDir;
};

struct HistoryResult {
    // Empty while every kill passed; otherwise what went wrong, with how to replay it.
    std::string failure;
    long kills = 0;
    std::size_t writes = 0;
    // Kills that left a temporary file newer than the life's start: they cut a write short.
    long midSave = 0;
    // Kills that left the files of a moment after some saves of the window they fell in.
    long betweenDumps = 0;
    // Kills that left the files between two writes of one frame: each file whole, but the two
    // (or two keys of the store) of different moments of one change of the game.
    long insideAFrame = 0;
    // Lives that ended before their kill came.
    long ranToEnd = 0;
};

HistoryResult liveKilledHistory(const HistorySettings& settings);

}  // namespace crash
