// A recording written to a file as the session goes: each write reaches the file at once, so
// that a session that dies leaves its recording up to its last whole frame.
#pragma once

#include <cstdio>
#include <string>

#include "engine/session/recording_output.h"

namespace eng {

class RecordingFile final : public RecordingOutput {
  public:
    // Creates or truncates the file; check isOpen().
    explicit RecordingFile(const std::string& path);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void write(std::string_view final, std::string_view open) override;

  private:
    std::FILE* file_ = nullptr;
    // Where the open line begins.
    long finalEnd_ = 0;
    bool failed_ = false;
};

}  // namespace eng
