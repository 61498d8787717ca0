/*
 * Hands out views into the text, copying nothing; once the tail is returned, at_ stays at the end,
 * so further calls give END with an empty line.
 */
#include "engine/session/recording_source.h"

namespace eng {

RecordingText::RecordingText(std::string_view text, std::size_t longestLine)
    : text_(text), longestLine_(longestLine) {}

RecordingSource::Result RecordingText::next(std::string_view& line) {
    const std::string_view rest = text_.substr(at_);
    const std::size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) {
        // One byte past the limit: with a limit of 4, "abcdef" yields "abcde".
        line = rest.substr(0, longestLine_ + 1);
        at_ = text_.size();
        return rest.size() > longestLine_ ? TOO_LONG : END;
    }
    line = rest.substr(0, newline);
    if (newline > longestLine_) {
        line = rest.substr(0, longestLine_ + 1);
        return TOO_LONG;
    }
    at_ += newline + 1;
    return LINE;
}

}  // namespace eng
