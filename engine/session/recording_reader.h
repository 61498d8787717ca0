// Reads a recording back for a replay: the start block, then one frame at a time with the input
// delivered before it, then the final state. A recording cut short (a killed session, a cut
// file) reads up to its last whole frame; anything malformed is refused with the line that is
// wrong. The limits lie far above any real session (an idle hour is one line, a final state
// carries the whole log) but keep a hostile file from taking unbounded memory or time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_feed.h"
#include "engine/session/recording_source.h"
#include "engine/session/recording_start.h"

namespace eng {

namespace recording {
// The longest line: a final state carries the session's log.
inline constexpr std::size_t MOST_LINE_BYTES = std::size_t(16) << 20;
// The input delivered before one frame, counted in the bytes of its lines.
inline constexpr std::size_t MOST_INPUT_BYTES = std::size_t(16) << 20;
inline constexpr std::uint64_t MOST_FILE_BYTES = std::uint64_t(1) << 30;
// About 46 hours at 60 frames a second.
inline constexpr std::uint64_t MOST_FRAMES = 10'000'000;
}  // namespace recording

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
    std::uint64_t line = 0;
};

class RecordingReader {
  public:
    enum Step {
        // frame() holds the next frame.
        FRAME,
        // The final state and the input after the last frame; nothing follows.
        FINAL,
        // The recording stops without its final state; the input after its last whole frame
        // went with a frame that is lost.
        CUT,
        // error() says which line is wrong and how.
        REFUSED,
    };

    // `version` is the build's own: a recording of any other is refused. The source must
    // outlive the reader.
    RecordingReader(RecordingSource& source, std::string_view version);

    // Reads up to the end of the start block; false when it is refused (error()).
    bool readStart();
    const RecordingStart& start() const { return start_; }

    // After readStart(): the next step, until FINAL, CUT or REFUSED.
    Step next();
    const RecordedFrame& frame() const { return frame_; }
    const std::vector<RecordedInput>& closingInput() const { return pending_; }
    // The dump of the end, as JSON (an object).
    const std::string& finalState() const { return finalState_; }

    // The number of whole lines read so far.
    std::uint64_t wholeLines() const { return wholeLines_; }
    // "line N: <the line, shortened>: <what is wrong>"
    const std::string& error() const { return error_; }

  private:
    enum class Read { LINE, END, REFUSED };

    Read nextLine();
    // The next line that is not blank.
    Read nextEvent();
    bool fail(std::string_view problem);
    bool header(std::string_view word, std::string_view rest);
    bool input(std::string_view word, std::string_view rest, RecordedInput& out);
    bool frameLine(std::string_view rest);
    Step finalLine(std::string_view rest);

    RecordingSource& source_;
    std::string version_;
    RecordingStart start_;
    RecordedFrame frame_;
    std::vector<RecordedInput> pending_;
    std::size_t pendingBytes_ = 0;
    std::string finalState_;
    std::uint64_t frames_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t wholeLines_ = 0;
    // The line being read, and its number.
    std::string_view text_;
    std::uint64_t number_ = 0;
    bool done_ = false;
    std::string error_;
};

// A whole recording in memory, for tests and tools that look at all of it at once.
struct Recording {
    RecordingStart start;
    std::vector<RecordedFrame> frames;
    // Delivered after the last frame, before the session ended.
    std::vector<RecordedInput> closingInput;
    // The runner's dump of the end, as JSON; none when the recording was cut short.
    std::optional<std::string> finalState;
    // The number of whole lines; a cut recording stops after the last of them.
    std::uint64_t wholeLines = 0;
};

struct RecordingRead {
    bool ok = false;
    std::string error;
    Recording recording;
};

RecordingRead readRecording(std::string_view text, std::string_view version);

}  // namespace eng
