/*
 * Builds a Recording from text in one forward pass. readRecording cuts the text into lines and
 * hands each to a Reader, which applies the start block's rules until "begin" and the event rules
 * after it. Input lines collect in pending_ until the next frame line or the final state takes
 * them. The first refused line ends the pass: fail() fills in the error, its false travels up
 * through the callers, and the partly filled recording is emptied.
 */
#include "engine/session/recording_reader.h"

#include <charconv>

#include "engine/session/recording_lines.h"

namespace eng {

namespace {

// Long lines (a file's content) are cut in messages.
constexpr std::size_t SHOWN_LINE = 80;

// Splits at the first space only, so callers peel off one field at a time: "touch began 1 2 3"
// gives "touch" and "began 1 2 3". Without a space the second part is empty.
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, space), line.substr(space + 1)};
}

template <class Int>
bool parseInteger(std::string_view text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars succeeds on a leading number alone, so "12a" is refused only because ptr stops
    // short of the end. A number too large for Int comes back as an error in ec.
    return ec == std::errc() && ptr == end && !text.empty();
}

// Carries what one line must know of those before it. It writes straight into the caller's result
// and keeps views of the caller's text, so both must outlive it.
class Reader {
  public:
    Reader(std::string_view version, RecordingRead& result)
        : version_(version), result_(result), recording_(result.recording) {}

    // Reads one whole line; false (with the error set) when it is wrong.
    bool line(int number, std::string_view text);
    // After the last whole line.
    bool end();

  private:
    bool fail(std::string_view problem);
    bool header(std::string_view word, std::string_view rest);
    bool body(std::string_view word, std::string_view rest);
    bool input(std::string_view word, std::string_view rest, RecordedInput& out);
    bool frame(std::string_view rest);

    std::string_view version_;
    RecordingRead& result_;
    Recording& recording_;
    int number_ = 0;
    // The current line, kept for fail() to quote.
    std::string_view text_;
    // Set by "begin" and not reset: from then on lines go to body() instead of header().
    bool begun_ = false;
    bool haveVersion_ = false, haveView_ = false, haveSeed_ = false;
    // Input read since the last frame line, in the order it was written.
    std::vector<RecordedInput> pending_;
};

// Returns false in every case, so that a caller can write `return fail(...)` or `check ||
// fail(...)`. The line is shown up to SHOWN_LINE characters, then "...".
bool Reader::fail(std::string_view problem) {
    std::string shown(text_.substr(0, SHOWN_LINE));
    if (text_.size() > SHOWN_LINE) {
        shown += "...";
    }
    result_.error = "line " + std::to_string(number_) + ": " + shown + ": " + std::string(problem);
    return false;
}

bool Reader::line(int number, std::string_view text) {
    number_ = number;
    text_ = text;
    // The first line is compared whole and may not be blank; later blank lines are skipped but
    // still counted.
    if (number == 1) {
        return text == recording::FIRST_LINE || fail("not a recording (the first line must be \"" +
                                                     std::string(recording::FIRST_LINE) + "\")");
    }
    if (text.empty()) {
        return true;
    }
    // Tested after the blank-line case, so empty lines may still follow the final state.
    if (recording_.finalState) {
        return fail("nothing may follow the final state");
    }
    auto [word, rest] = firstWord(text);
    return begun_ ? body(word, rest) : header(word, rest);
}

bool Reader::header(std::string_view word, std::string_view rest) {
    RecordingStart& start = recording_.start;
    if (word == "version") {
        if (rest != version_) {
            return fail("recorded by version " + std::string(rest) + "; this build (" +
                        std::string(version_) + ") replays only its own recordings");
        }
        start.version = rest;
        haveVersion_ = true;
    } else if (word == "platform") {
        start.platform = rest;
    } else if (word == "start") {
        if (rest != "loading" && rest != "game") {
            return fail("the start scene must be loading or game");
        }
        start.startScene = rest;
    } else if (word == "view") {
        // The height is everything after the first space, so a third number makes parseFloat
        // refuse the line.
        auto [width, height] = firstWord(rest);
        if (!recording::parseFloat(width, start.view.width) ||
            !recording::parseFloat(height, start.view.height) || start.view.width <= 0 ||
            start.view.height <= 0) {
            return fail("usage: view WIDTH HEIGHT, two positive numbers");
        }
        haveView_ = true;
    } else if (word == "seed") {
        // The range is that of start.seed: both -1 and 4294967296 are refused.
        if (!parseInteger(rest, start.seed)) {
            return fail("the seed must be an unsigned 32-bit integer");
        }
        haveSeed_ = true;
    } else if (word == "file") {
        // The name ends at the first space; the JSON string after it may hold spaces of its own.
        auto [name, json] = firstWord(rest);
        std::string content;
        if (name.empty() || name.find('/') != std::string_view::npos ||
            !recording::unquote(json, content)) {
            return fail("usage: file NAME \"CONTENT\", a plain file name and a JSON string");
        }
        start.files.emplace_back(std::string(name), std::move(content));
    } else if (word == "begin") {
        // Names the first line that is missing. The platform, start and file lines may be absent:
        // the start scene then stays "loading".
        const char* missing = !haveVersion_ ? "version"
                              : !haveView_  ? "view"
                              : !haveSeed_  ? "seed"
                                            : nullptr;
        if (missing) {
            return fail(std::string("the start block has no ") + missing + " line");
        }
        begun_ = true;
    } else {
        return fail("unknown start line '" + std::string(word) + "'");
    }
    return true;
}

bool Reader::body(std::string_view word, std::string_view rest) {
    if (word == "frame") {
        return frame(rest);
    }
    if (word == "final") {
        if (!recording::isJsonObject(rest)) {
            return fail("the final state must be a JSON object");
        }
        // Input after the last frame line has no frame to run before, so it is kept apart.
        recording_.closingInput = std::move(pending_);
        pending_.clear();
        recording_.finalState = std::string(rest);
        return true;
    }
    RecordedInput event;
    if (!input(word, rest, event)) {
        return false;
    }
    pending_.push_back(std::move(event));
    return true;
}

bool Reader::input(std::string_view word, std::string_view rest, RecordedInput& out) {
    if (word == "touch") {
        out.kind = RecordedInput::TOUCH;
        auto [phase, afterPhase] = firstWord(rest);
        auto [id, point] = firstWord(afterPhase);
        // y takes all that is left, so a stray extra field fails its parse.
        auto [x, y] = firstWord(point);
        std::optional<TouchPhase> known = recording::touchPhaseFromName(phase);
        if (!known || !parseInteger(id, out.id) || !recording::parseFloat(x, out.world.x) ||
            !recording::parseFloat(y, out.world.y)) {
            return fail("usage: touch began|moved|ended|cancelled ID X Y");
        }
        out.phase = *known;
        return true;
    }
    if (word == "text") {
        out.kind = RecordedInput::TEXT;
        return recording::unquote(rest, out.text) || fail("usage: text \"TEXT\", a JSON string");
    }
    if (word == "backspace") {
        out.kind = RecordedInput::BACKSPACE;
        return rest.empty() || fail("usage: backspace");
    }
    if (word == "key") {
        out.kind = RecordedInput::KEY;
        std::optional<Key> key = keyFromName(rest);
        if (!key) {
            return fail("unknown key '" + std::string(rest) + "'");
        }
        out.key = *key;
        return true;
    }
    if (word == "window") {
        out.kind = RecordedInput::WINDOW;
        std::optional<WindowEvent> event = recording::windowEventFromName(rest);
        if (!event) {
            return fail("usage: window background|foreground|focus-lost|focus-gained");
        }
        out.window = *event;
        return true;
    }
    return fail("unknown event '" + std::string(word) + "'");
}

// Takes the pending input for this entry. "frame 0.5 x3" after a touch line gives one entry with
// that touch, dt 0.5 and count 3; without xCOUNT the count stays 1.
bool Reader::frame(std::string_view rest) {
    RecordedFrame frame;
    frame.line = number_;
    auto [dt, repeat] = firstWord(rest);
    if (!recording::parseFloat(dt, frame.dt) || frame.dt < 0) {
        return fail("usage: frame SECONDS [xCOUNT], a frame time of 0 or more");
    }
    // A single frame is written without a count, so x1 is refused like x0.
    if (!repeat.empty() &&
        (repeat[0] != 'x' || !parseInteger(repeat.substr(1), frame.count) || frame.count < 2)) {
        return fail("a run of frames is written xCOUNT, with a COUNT of 2 or more");
    }
    frame.input = std::move(pending_);
    // A moved-from vector is only promised to be valid, so it is emptied before the next frame
    // collects input.
    pending_.clear();
    recording_.frames.push_back(std::move(frame));
    return true;
}

bool Reader::end() {
    if (!begun_) {
        number_ = recording_.wholeLines + 1;
        text_ = {};
        return fail("the recording ends inside its start block");
    }
    // Input after the last whole frame of a cut recording went with a frame that is lost.
    return true;
}

}  // namespace

RecordingRead readRecording(std::string_view text, std::string_view version) {
    RecordingRead result;
    Reader reader(version, result);
    std::size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        // A last line without its line end was cut while it was written.
        if (newline == std::string_view::npos) {
            break;
        }
        std::string_view line = text.substr(at, newline - at);
        // Accepts files whose lines end in "\r\n"; otherwise the first line would not match.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!reader.line(++number, line)) {
            // Only the recording is reset; the error and the false `ok` stay for the caller.
            result.recording = Recording();
            return result;
        }
        // Raised only once the line is accepted; end() counts on it for its error.
        result.recording.wholeLines = number;
        at = newline + 1;
    }
    if (!reader.end()) {
        result.recording = Recording();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace eng
