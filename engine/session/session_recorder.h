// Records a session as it is played: the start block, then every input the backends deliver
// through the input feed and every frame the driver runs, with its frame time, and at the end
// the final state. A frame's line follows the input delivered before it; a run of equal frames
// without input is one line, which grows as the run does.
#pragma once

#include <functional>
#include <string>

#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/session/recording_output.h"
#include "engine/session/recording_start.h"

namespace eng {

class SessionRecorder final : public InputObserver, public FrameObserver {
  public:
    // The game's state as one line of JSON (the runner's dump), for the recording's last line.
    using FinalState = std::function<std::string()>;

    // Writes the start block and listens to the input feed and the director from now on.
    SessionRecorder(const RecordingStart& start, RecordingOutput& output, FinalState finalState);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The lines of the input delivered since the last frame, not written yet.
    const std::string& pendingInput() const { return pending_; }
    // The final line for the state as it is now ("final {...}\n").
    std::string finalLine() const;

    void onTouch(TouchPhase phase, int id, Vec2 world) override;
    void onText(std::string_view utf8) override;
    void onBackspace() override;
    void onKey(Key key) override;
    void onWindow(WindowEvent event) override;
    void onFrame(float dt) override;
    // Writes the final state and stops listening.
    void onEnd() override;

  private:
    std::string runLine() const;
    void stopListening();

    RecordingOutput& output_;
    FinalState finalState_;
    std::string pending_;
    float runTime_ = 0;
    int runLength_ = 0;
    bool listening_ = false;
};

}  // namespace eng
