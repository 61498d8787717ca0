/*
 * Parses a recording line by line into a start block, frames with the input before them, and a
 * final state. nextLine() fetches and counts lines, nextEvent() skips the empty ones, and
 * readStart() and then repeated next() calls hand their words to header(), input(), frameLine()
 * and finalLine(). The current line is kept in text_, which fail() quotes, and done_ stops all
 * reading after a refusal or the end. readStart() must come first; readRecording() shows the whole
 * order and gathers the result in memory.
 */
#include "engine/session/recording_reader.h"

#include <algorithm>
#include <charconv>

#include "engine/session/recording_lines.h"

namespace eng {

namespace {

// Long lines (a file's content) are cut in messages.
constexpr std::size_t SHOWN_LINE = 80;

// Splits at the first space only: "touch began 1 5 6" gives "touch" and "began 1 5 6". Two spaces
// in a row therefore leave an empty word, which the number parsers refuse.
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, space), line.substr(space + 1)};
}

// A word of the line quoted in a message, cut like the line.
std::string shown(std::string_view word) {
    return word.size() > SHOWN_LINE ? std::string(word.substr(0, SHOWN_LINE)) + "..."
                                    : std::string(word);
}

// The whole text must be the number: from_chars stops at the "a" of "12a", so ptr falls short of
// end. It takes no leading space or plus sign, and no minus for an unsigned type.
template <class Int>
bool parseInteger(std::string_view text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

RecordingReader::RecordingReader(RecordingSource& source, std::string_view version)
    : source_(source), version_(version) {}

// The result is false in every case, so that callers can write `return fail(...)` or `ok ||
// fail(...)`. The message quotes text_ as it stands, so a caller whose problem is not in that line
// must empty it first.
bool RecordingReader::fail(std::string_view problem) {
    error_ = "line " + std::to_string(number_) + ": ";
    if (!text_.empty()) {
        error_ += text_.substr(0, SHOWN_LINE);
        error_ += text_.size() > SHOWN_LINE ? "...: " : ": ";
    }
    error_ += problem;
    done_ = true;
    return false;
}

RecordingReader::Read RecordingReader::nextLine() {
    if (done_) {
        return Read::REFUSED;
    }
    std::string_view line;
    const RecordingSource::Result result = source_.next(line);
    switch (result) {
        case RecordingSource::END:
            // Bytes without a line end are not a whole line, so neither counter moves. A last line
            // missing its newline is thus dropped, even a "final" one, and the recording counts as
            // cut.
            text_ = line;
            return Read::END;
        case RecordingSource::FAILED:
            ++number_;
            // The line before is still in text_ and would be quoted as the culprit.
            text_ = {};
            fail("the recording " + source_.problem());
            return Read::REFUSED;
        case RecordingSource::TOO_LONG:
            ++number_;
            text_ = line;
            fail("longer than the " + std::to_string(recording::MOST_LINE_BYTES >> 20) +
                 " MiB a line may hold");
            return Read::REFUSED;
        case RecordingSource::LINE:
            break;
    }
    ++number_;
    text_ = line;
    // The 1 stands for the newline. Counting here bounds any source, also a file that grows after
    // it was opened.
    bytes_ += line.size() + 1;
    if (bytes_ > recording::MOST_FILE_BYTES) {
        fail("the recording goes on past the " + std::to_string(recording::MOST_FILE_BYTES >> 30) +
             " GiB a recording may hold");
        return Read::REFUSED;
    }
    // Lets lines that end in CR LF read like those ending in LF; the bytes were counted before
    // this.
    if (!text_.empty() && text_.back() == '\r') {
        text_.remove_suffix(1);
    }
    wholeLines_ = number_;
    return Read::LINE;
}

// Empty lines are skipped but still counted, so messages name the line's true place. Once END is
// returned, done_ turns a further call into REFUSED, so callers must stop there.
RecordingReader::Read RecordingReader::nextEvent() {
    for (;;) {
        const Read read = nextLine();
        if (read == Read::END) {
            done_ = true;
        }
        if (read != Read::LINE || !text_.empty()) {
            return read;
        }
    }
}

bool RecordingReader::readStart() {
    bool haveVersion = false, haveView = false, haveSeed = false;
    for (;;) {
        const Read read = nextLine();
        if (read == Read::REFUSED) {
            return false;
        }
        if (read == Read::END) {
            // END leaves number_ alone, so it is set to the line after the last whole one, where
            // the next was expected.
            number_ = wholeLines_ + 1;
            text_ = {};
            return fail("the recording ends inside its start block");
        }
        // Comes before the test for empty lines, so a recording cannot open with a blank line.
        if (number_ == 1) {
            if (text_ != recording::FIRST_LINE) {
                return fail("not a recording (the first line must be \"" +
                            std::string(recording::FIRST_LINE) + "\")");
            }
            continue;
        }
        if (text_.empty()) {
            continue;
        }
        auto [word, rest] = firstWord(text_);
        if (word == "begin") {
            // Names the first one missing in this order, whatever order the lines came in. The
            // platform, start and file lines may be absent.
            const char* missing = !haveVersion ? "version"
                                  : !haveView  ? "view"
                                  : !haveSeed  ? "seed"
                                               : nullptr;
            if (missing) {
                return fail(std::string("the start block has no ") + missing + " line");
            }
            return true;
        }
        if (!header(word, rest)) {
            return false;
        }
        haveVersion = haveVersion || word == "version";
        haveView = haveView || word == "view";
        haveSeed = haveSeed || word == "seed";
    }
}

// Takes one line of the start block into start_. A repeated version, view, seed, platform or start
// line replaces the earlier value; only a repeated file is refused.
bool RecordingReader::header(std::string_view word, std::string_view rest) {
    if (word == "version") {
        if (rest != version_) {
            return fail("recorded by version " + shown(rest) + "; this build (" +
                        std::string(version_) + ") replays only its own recordings");
        }
        start_.version = rest;
    } else if (word == "platform") {
        start_.platform = rest;
    } else if (word == "start") {
        if (rest != "loading" && rest != "game") {
            return fail("the start scene must be loading or game");
        }
        start_.startScene = rest;
    } else if (word == "view") {
        auto [width, height] = firstWord(rest);
        // The height is all that follows the first space, so "view 640" fails on an empty height
        // and "view 640 960 1" on "960 1".
        if (!recording::parseFloat(width, start_.view.width) ||
            !recording::parseFloat(height, start_.view.height) || start_.view.width <= 0 ||
            start_.view.height <= 0) {
            return fail("usage: view WIDTH HEIGHT, two positive numbers");
        }
    } else if (word == "seed") {
        if (!parseInteger(rest, start_.seed)) {
            return fail("the seed must be an unsigned 32-bit integer");
        }
    } else if (word == "file") {
        auto [name, json] = firstWord(rest);
        std::string content;
        if (!recording::unquote(json, content)) {
            return fail("usage: file NAME \"CONTENT\", with the content as a JSON string");
        }
        if (!recording::isDataFileName(name)) {
            return fail("a recording holds only the files settings.json and blockgame.json");
        }
        // The capture is spelled out because a structured binding cannot be captured by its plain
        // name before C++20.
        const auto same = [name = name](const auto& file) { return file.first == name; };
        if (std::any_of(start_.files.begin(), start_.files.end(), same)) {
            return fail("the file " + std::string(name) + " is already in the start block");
        }
        start_.files.emplace_back(std::string(name), std::move(content));
    } else {
        return fail("unknown start line '" + shown(word) + "'");
    }
    return true;
}

// Gathers input lines in pending_ until a frame or final line closes the group. FRAME moves them
// into the frame, while FINAL leaves them in pending_, as no frame follows.
RecordingReader::Step RecordingReader::next() {
    pending_.clear();
    pendingBytes_ = 0;
    for (;;) {
        const Read read = nextEvent();
        if (read == Read::REFUSED) {
            return REFUSED;
        }
        if (read == Read::END) {
            // No whole frame line came after these inputs, so there is no frame to run them
            // before.
            pending_.clear();
            return CUT;
        }
        auto [word, rest] = firstWord(text_);
        if (word == "frame") {
            return frameLine(rest) ? FRAME : REFUSED;
        }
        if (word == "final") {
            return finalLine(rest);
        }
        // Counts only the input since the last frame, which bounds what pending_ can grow to when
        // no frame line comes.
        pendingBytes_ += text_.size() + 1;
        if (pendingBytes_ > recording::MOST_INPUT_BYTES) {
            fail("more than " + std::to_string(recording::MOST_INPUT_BYTES >> 20) +
                 " MiB of input before one frame");
            return REFUSED;
        }
        RecordedInput event;
        if (!input(word, rest, event)) {
            return REFUSED;
        }
        pending_.push_back(std::move(event));
    }
}

// Fills `out` with the kind and the fields that kind uses. On a false return it may be half
// filled, and next() drops it.
bool RecordingReader::input(std::string_view word, std::string_view rest, RecordedInput& out) {
    if (word == "touch") {
        out.kind = RecordedInput::TOUCH;
        auto [phase, afterPhase] = firstWord(rest);
        auto [id, point] = firstWord(afterPhase);
        auto [x, y] = firstWord(point);
        std::optional<TouchPhase> known = recording::touchPhaseFromName(phase);
        // Y is everything after X, so a fifth word makes parseFloat fail and the line is refused.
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
            return fail("unknown key '" + shown(rest) + "'");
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
    return fail("unknown event '" + shown(word) + "'");
}

// Reads "0.016 x3" as a frame time of 0.016 run three times. Without a count it is one frame, and
// "x1" is refused, so a single frame has just one spelling.
bool RecordingReader::frameLine(std::string_view rest) {
    frame_.line = number_;
    auto [dt, repeat] = firstWord(rest);
    if (!recording::parseFloat(dt, frame_.dt) || frame_.dt < 0) {
        return fail("usage: frame SECONDS [xCOUNT], a frame time of 0 or more");
    }
    frame_.count = 1;
    if (!repeat.empty() &&
        (repeat[0] != 'x' || !parseInteger(repeat.substr(1), frame_.count) || frame_.count < 2)) {
        return fail("a run of frames is written xCOUNT, with a COUNT of 2 or more");
    }
    // The count is at least 1 here, so the cast cannot wrap. Each frame of a run counts: "x600"
    // adds 600, not 1.
    frames_ += std::uint64_t(frame_.count);
    if (frames_ > recording::MOST_FRAMES) {
        return fail("more than the " + std::to_string(recording::MOST_FRAMES) +
                    " frames a recording may hold (46 hours at 60 a second)");
    }
    frame_.input = std::move(pending_);
    // A moved-from container has no promised content, so it is emptied before it is used again.
    pending_.clear();
    return true;
}

RecordingReader::Step RecordingReader::finalLine(std::string_view rest) {
    if (!recording::isJsonObject(rest)) {
        fail("the final state must be a JSON object");
        return REFUSED;
    }
    // Taken before nextEvent(), which moves on from the line that `rest` looks into.
    finalState_ = rest;
    // A line being written when the session died is no line; a whole one may not follow.
    const Read read = nextEvent();
    // Only a whole line needs its own message; when nextEvent() refuses, the error is already set.
    if (read == Read::LINE) {
        fail("nothing may follow the final state");
    }
    return read == Read::END ? FINAL : REFUSED;
}

// Reads a whole recording held in memory. A cut one is also `ok`, with the frames read so far but
// no closing input or final state.
RecordingRead readRecording(std::string_view text, std::string_view version) {
    RecordingRead result;
    RecordingText source(text, recording::MOST_LINE_BYTES);
    RecordingReader reader(source, version);
    const auto refused = [&] {
        result.error = reader.error();
        // Frames read before the bad line are dropped, so a refused result carries only its error.
        result.recording = Recording();
        return result;
    };
    if (!reader.readStart()) {
        return refused();
    }
    Recording& recording = result.recording;
    recording.start = reader.start();
    for (;;) {
        const RecordingReader::Step step = reader.next();
        if (step == RecordingReader::REFUSED) {
            return refused();
        }
        if (step == RecordingReader::FRAME) {
            recording.frames.push_back(reader.frame());
            continue;
        }
        if (step == RecordingReader::FINAL) {
            recording.closingInput = reader.closingInput();
            recording.finalState = reader.finalState();
        }
        break;
    }
    recording.wholeLines = reader.wholeLines();
    result.ok = true;
    return result;
}

}  // namespace eng
