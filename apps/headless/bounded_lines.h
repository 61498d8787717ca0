// Lines the runner keeps between two dumps (the log, the sounds, the requests): the latest ones
// up to a limit, with a count of those let go, so that a long run without a dump stays in
// bounded memory.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace runner {

class BoundedLines {
  public:
    explicit BoundedLines(std::size_t limit) : limit_(limit) {}

    void add(std::string line);
    void add(std::vector<std::string> lines);

    struct Taken {
        std::vector<std::string> lines;
        std::size_t dropped = 0;
    };
    // The lines kept, oldest first, and how many were let go; both start afresh.
    Taken take();

  private:
    std::size_t limit_;
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace runner
