/*
 * Keeps lines in a queue that loses its oldest entry when a new one arrives at the limit: with a
 * limit of 3, a fourth line pushes out the first.
 */
#include "apps/headless/bounded_lines.h"

#include <iterator>

namespace runner {

void BoundedLines::add(std::string line) {
    if (lines_.size() == limit_) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(std::move(line));
}

void BoundedLines::add(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        add(std::move(line));
    }
}

BoundedLines::Taken BoundedLines::take() {
    Taken taken{std::vector<std::string>(std::make_move_iterator(lines_.begin()),
                                         std::make_move_iterator(lines_.end())),
                dropped_};
    // The strings were moved from but still occupy the queue, so it has to be emptied here.
    lines_.clear();
    dropped_ = 0;
    return taken;
}

}  // namespace runner
