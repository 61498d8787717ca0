// The writes of one life's reference run, in the order the game made them, and what a process
// killed part way through that life may have left on disk: the files as they stood after some
// whole number of those writes, no older than the last dump it printed and no newer than the
// next one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/crash_safety/data_files.h"

namespace crash {

struct SavedWrite {
    std::string file;
    std::string content;
    // The dumps printed before the write began.
    int dumpsBefore = 0;
    // The frames run before it: writes of one frame belong to one change of the game.
    long frame = 0;
};

// A range of write counts, both ends included.
struct PrefixRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

class SaveHistory {
  public:
    SaveHistory(DataFiles initial, std::vector<SavedWrite> writes)
        : initial_(std::move(initial)), writes_(std::move(writes)) {}

    std::size_t writeCount() const { return writes_.size(); }
    // The files after the first `prefix` writes.
    DataFiles stateAfter(std::size_t prefix) const;
    // The write counts a process may have reached when it had printed `dumps` whole dumps and
    // no more: every write before the last of them happened, none after the next one did.
    // A process that ran to its end made every write.
    PrefixRange possiblePrefixes(int dumps, bool ranToEnd) const;
    // The write count in that range whose files equal `found`, if there is one. Each
    // successive write changes one file, so a match names the moment the files stopped.
    std::optional<std::size_t> matchingPrefix(int dumps, bool ranToEnd,
                                              const DataFiles& found) const;
    // Whether the first `prefix` writes end inside a frame: the files then hold part of one
    // change of the game (a drop's new score beside the board from before it, one of the two
    // sound switches flipped).
    bool endsInsideAFrame(std::size_t prefix) const;

  private:
    DataFiles initial_;
    std::vector<SavedWrite> writes_;
};

}  // namespace crash
