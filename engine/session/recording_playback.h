// Plays a recording in a live app, one shown frame of the app's own loop at a time: every
// recorded input through the input feed before its frame, every frame with its recorded frame
// time, one, two or four recorded frames to a shown frame, paused and stepped on request. At
// the end the game's state is held against the recorded one. While it lives, the platform's own
// input does not reach the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/session/recording_reader.h"

namespace eng {

// What a replay or a watched recording says when the recording stops without its final state.
std::string cutRecordingMessage(std::uint64_t wholeLines, std::uint64_t frameLines,
                                std::uint64_t lastLine);

class RecordingPlayback {
  public:
    enum Ending {
        PLAYING,
        // The recorded end, reached.
        SAME,
        // A replayed member differs from the recorded end; message() names the first.
        DIFFERENT,
        // The recording stops without its final state: played to its last whole frame.
        CUT,
        // A line past the start is malformed; message() says which.
        REFUSED,
    };
    // The game's state as the recording's final line holds it (the runner's dump).
    using FinalState = std::function<std::string()>;

    // The source must outlive the playback.
    RecordingPlayback(RecordingSource& source, std::string_view version);
    ~RecordingPlayback();
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;

    // Reads the start block; false with error() set when it is refused.
    bool readStart();
    const RecordingStart& start() const { return reader_.start(); }
    const std::string& error() const { return reader_.error(); }
    void setFinalState(FinalState finalState) { finalState_ = std::move(finalState); }

    // Runs the recorded frames of one shown frame: `speed` of them, or while paused the one a
    // step asked for, or none.
    void showFrame();
    void togglePause() { paused_ = !paused_; }
    bool paused() const { return paused_; }
    // While paused, the next shown frame runs one recorded frame.
    void step();
    // 1, 2 or 4; any other value is ignored.
    void setSpeed(int speed);
    int speed() const { return speed_; }

    // Recorded frames run so far, and the sum of their frame times in seconds.
    std::uint64_t frame() const { return frames_; }
    double time() const { return time_; }
    Ending ending() const { return ending_; }
    bool ended() const { return ending_ != PLAYING; }
    // After the end: the exit status a replay of the same recording has (0 the same end or a
    // cut recording, 1 a differing end, 2 a refused line) and what it says ("" for the same end).
    int exitStatus() const;
    const std::string& message() const { return message_; }
    // The overlay's text: "回放 ×2", the frame and the time, then how it ended.
    std::string overlayText() const;

  private:
    void runOneFrame();
    void finish(RecordingReader::Step step);

    RecordingReader reader_;
    FinalState finalState_;
    // The frames of the current recorded line not run yet, and their time.
    int left_ = 0;
    float dt_ = 0;
    std::uint64_t frames_ = 0;
    double time_ = 0;
    std::uint64_t frameLines_ = 0;
    std::uint64_t lastLine_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    int stepsDue_ = 0;
    Ending ending_ = PLAYING;
    std::string message_;
};

}  // namespace eng
