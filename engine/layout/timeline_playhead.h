// Where a timeline is in its frames and how it moves: a play over an inclusive frame range,
// once or looping, or a frame held still. Knows nothing of nodes, so its timing is testable
// on its own.
#pragma once

namespace eng {

class TimelinePlayhead {
  public:
    // Starts at `start`. A looping play wraps from `end` back to `start`, so one loop lasts
    // end - start frames and the end frame's values meet the start frame's at the seam.
    void play(int start, int end, bool loop);
    // Stays on `frame` until the next play.
    void hold(int frame);

    // Moves on by a number of frames (may be fractional). Returns how often the play reached
    // its end frame meanwhile: at most once for a play that does not loop, which then stops on
    // its end frame; once per wrap for a looping one.
    int advance(double frames);

    double position() const { return position_; }
    // The whole frame being shown.
    int currentFrame() const;
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int startFrame() const { return start_; }
    int endFrame() const { return end_; }

  private:
    double position_ = 0;
    int start_ = 0;
    int end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
};

}  // namespace eng
