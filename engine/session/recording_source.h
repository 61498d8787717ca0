// Where a recording's lines come from: a file read as it is played, or a text already in memory
// (a recording handed over whole). Either way the reader sees one line at a time, so that a
// long recording is never held whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class RecordingSource {
  public:
    enum Result {
        // `line` holds the next whole line, without its line end, until the next call.
        LINE,
        // No more lines; `line` holds what follows the last line end (a line cut while it was
        // written), which may be empty.
        END,
        // A line goes on past the longest the source hands over; `line` holds its start.
        TOO_LONG,
        // The source cannot be read on; problem() says why.
        FAILED,
    };

    virtual ~RecordingSource() = default;
    virtual Result next(std::string_view& line) = 0;
    virtual const std::string& problem() const = 0;
};

// The lines of a text in memory.
class RecordingText final : public RecordingSource {
  public:
    // `text` must outlive the source.
    RecordingText(std::string_view text, std::size_t longestLine);
    Result next(std::string_view& line) override;
    const std::string& problem() const override { return problem_; }

  private:
    std::string_view text_;
    std::size_t longestLine_ = 0;
    std::size_t at_ = 0;
    std::string problem_;
};

}  // namespace eng
