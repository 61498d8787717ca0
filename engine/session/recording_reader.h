// Reads a recording back for a replay: the start block, the frames with the input delivered
// before each, and the final state. A recording cut short (a killed session, a cut file) reads
// up to its last whole frame; anything malformed is refused with the line that is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_feed.h"
#include "engine/session/recording_start.h"

namespace eng {

struct RecordedInput {
    enum Kind { TOUCH, TEXT, BACKSPACE, KEY, WINDOW };

    Kind kind = TOUCH;
    TouchPhase phase = TOUCH_PHASE_BEGAN;
    int id = 0;
    Vec2 world;
    std::string text;
    Key key = KEY_ENTER;
    WindowEvent window = WINDOW_EVENT_FOCUS_GAINED;
};

struct RecordedFrame {
    // Delivered before the frame runs.
    std::vector<RecordedInput> input;
    float dt = 0;
    // Equal frames without input in a row.
    int count = 1;
    int line = 0;
};

struct Recording {
    RecordingStart start;
    std::vector<RecordedFrame> frames;
    // Delivered after the last frame, before the session ended.
    std::vector<RecordedInput> closingInput;
    // The runner's dump of the end, as JSON; none when the recording was cut short.
    std::optional<std::string> finalState;
    // The number of whole lines; a cut recording stops after the last of them.
    int wholeLines = 0;
};

struct RecordingRead {
    bool ok = false;
    // "line N: <the line>: <what is wrong>"
    std::string error;
    Recording recording;
};

// `version` is the build's own: a recording of any other is refused.
RecordingRead readRecording(std::string_view text, std::string_view version);

}  // namespace eng
