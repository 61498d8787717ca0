/*
 * Replays the recorded writes over the starting files, narrows the possible write counts by the
 * dumps printed, and searches that range for the state equal to the files found.
 */
#include "tests/crash_safety/save_history.h"

#include <algorithm>

namespace crash {

DataFiles SaveHistory::stateAfter(std::size_t prefix) const {
    DataFiles state = initial_;
    for (std::size_t i = 0; i < std::min(prefix, writes_.size()); ++i) {
        state.contents[writes_[i].file] = writes_[i].content;
    }
    return state;
}

PrefixRange SaveHistory::possiblePrefixes(int dumps, bool ranToEnd) const {
    if (ranToEnd) {
        return {writes_.size(), writes_.size()};
    }
    PrefixRange range;
    // Counting gives prefix lengths only because writes_ is in order of dumpsBefore. For the
    // values 1, 1, 1, 2, 3 and one dump, none lies below 1 and three are at most 1, so the range
    // is 0 to 3.
    for (const SavedWrite& write : writes_) {
        range.first += write.dumpsBefore < dumps ? 1 : 0;
        range.last += write.dumpsBefore <= dumps ? 1 : 0;
    }
    return range;
}

std::optional<std::size_t> SaveHistory::matchingPrefix(int dumps, bool ranToEnd,
                                                       const DataFiles& found) const {
    const PrefixRange range = possiblePrefixes(dumps, ranToEnd);
    for (std::size_t prefix = range.first; prefix <= range.last; ++prefix) {
        if (stateAfter(prefix) == found) {
            return prefix;
        }
    }
    return std::nullopt;
}

bool SaveHistory::endsInsideAFrame(std::size_t prefix) const {
    return prefix > 0 && prefix < writes_.size() &&
           writes_[prefix - 1].frame == writes_[prefix].frame;
}

}  // namespace crash
