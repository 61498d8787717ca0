// A recording kept in memory, where there is no file to write (the browser's page offers it
// through its hook and as a download).
#pragma once

#include <string>

#include "engine/session/recording_output.h"

namespace eng {

class RecordingMemory final : public RecordingOutput {
  public:
    void write(std::string_view final, std::string_view open) override;
    // Everything written so far, the open line included.
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t finalEnd_ = 0;
};

}  // namespace eng
