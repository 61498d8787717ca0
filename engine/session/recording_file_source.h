// A recording file read line by line as it is played, in bounded memory. Only a regular file
// is read: a pipe could hang the reader for ever, and a device (/dev/zero) never ends.
#pragma once

#include <cstdint>
#include <string>

#include "engine/session/recording_source.h"

namespace eng {

class RecordingFileSource final : public RecordingSource {
  public:
    // Opens `path`; when it cannot be read as a recording, problem() says why ("is a
    // directory", "is not a regular file", "holds N bytes, more than ...", an OS error).
    RecordingFileSource(const std::string& path, std::size_t longestLine, std::uint64_t mostBytes);
    ~RecordingFileSource() override;
    RecordingFileSource(const RecordingFileSource&) = delete;
    RecordingFileSource& operator=(const RecordingFileSource&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    Result next(std::string_view& line) override;
    const std::string& problem() const override { return problem_; }

  private:
    bool refuse(std::string problem);

    int fd_ = -1;
    std::size_t longestLine_ = 0;
    // What has been read and not yet handed over starts at `at_`.
    std::string buffer_;
    std::size_t at_ = 0;
    // Where the search for the next line end goes on.
    std::size_t searched_ = 0;
    bool ended_ = false;
    std::string problem_;
};

}  // namespace eng
