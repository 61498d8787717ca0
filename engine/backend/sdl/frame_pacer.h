// The desktop loop's timing: when each frame is due and how much time it hands the director.
// The loop reads the clock and passes it in, so the pacing is testable with made-up times.
#pragma once

namespace eng {

class FramePacer {
  public:
    // The longest frame time handed on: after a stall (a dragged window, a debugger) the game
    // resumes instead of jumping ahead.
    static constexpr double MAX_FRAME_TIME = 0.1;

    // Starts a frame at `now` (seconds on a steady clock) and returns its frame time: the time
    // since the previous frame began, at most MAX_FRAME_TIME; the interval for the first frame.
    float beginFrame(double now, double interval);
    // How long to sleep after a frame until the next is due; 0 when it is due already.
    double waitBeforeNextFrame(double now) const;

  private:
    bool started_ = false;
    double previous_ = 0;
    double due_ = 0;
};

}  // namespace eng
