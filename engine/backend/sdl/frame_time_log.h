// A record of how long each frame of the desktop app took, for the scripts that take the
// painting's figures: with TAVOLIN_FRAME_TIMES naming a file, one line a frame, "SECONDS
// MILLISECONDS PAINTED SCENE": the frame's start since the app began, the time from the start
// of its game step to the end of its present, 1 when it painted, and how many scenes have run
// so far (1 on the first). Without it, nothing is kept.
#pragma once

#include <cstdio>

namespace eng {

class FrameTimeLog {
  public:
    // Opens the file TAVOLIN_FRAME_TIMES names, if any; a file that cannot be written is
    // logged and the record is off.
    FrameTimeLog();
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    bool isOn() const { return file_ != nullptr; }
    void add(double startSeconds, double milliseconds, bool painted, int scene);

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace eng
