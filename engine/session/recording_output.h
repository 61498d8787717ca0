// Where a session recorder writes: a file on the desktop, memory in the browser. The text is
// whole lines already final, followed by one open line that may still change (a run of equal
// frames that grows by one each frame), so that a killed session leaves a usable recording.
#pragma once

#include <string_view>

namespace eng {

class RecordingOutput {
  public:
    virtual ~RecordingOutput() = default;

    // Puts `final` where the open line began and `open` after it: the old open line is gone
    // (the recorder repeats it, grown, in `final` or `open`). Neither is ever shorter than the
    // open line it replaces.
    virtual void write(std::string_view final, std::string_view open) = 0;
};

}  // namespace eng
