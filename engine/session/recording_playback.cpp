/*
 * Drives the game from a recording inside the app's own loop. showFrame() decides how many
 * recorded frames to run, and runOneFrame() takes them from the current line, fetching the next
 * line from the reader when that one is used up. Any step other than a frame goes to finish(),
 * which sets the ending and its message; after that showFrame() runs nothing more. readStart() has
 * to succeed before the first showFrame(), as both read on through the same reader.
 */
#include "engine/session/recording_playback.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/session/final_state_comparison.h"
#include "engine/session/recorded_input_delivery.h"

namespace eng {

namespace {

// The head of an end's message, for the screen: what differs or which line is wrong, without the
// values, which would run off it.
std::string headOf(const std::string& message) {
    return message.substr(0, message.find(": "));
}

}  // namespace

std::string cutRecordingMessage(std::uint64_t wholeLines, std::uint64_t frameLines,
                                std::uint64_t lastLine) {
    return "the recording stops after line " + std::to_string(wholeLines) +
           " without its final state; replayed " + std::to_string(frameLines) +
           " frame lines, the last on line " + std::to_string(lastLine);
}

RecordingPlayback::RecordingPlayback(RecordingSource& source, std::string_view version)
    : reader_(source, version) {
    // The hold starts before the start block is read and lasts until the destructor, so it also
    // covers the time after the end.
    InputFeed::shared().holdLiveInput(true);
}

RecordingPlayback::~RecordingPlayback() {
    InputFeed::shared().holdLiveInput(false);
}

bool RecordingPlayback::readStart() {
    return reader_.readStart();
}

void RecordingPlayback::showFrame() {
    int frames = speed_;
    if (paused_) {
        // Taking the step also clears it, so one request runs one frame and not one at every shown
        // frame.
        frames = std::exchange(stepsDue_, 0);
    }
    for (int i = 0; i < frames && !ended(); ++i) {
        runOneFrame();
    }
}

void RecordingPlayback::step() {
    if (paused_) {
        stepsDue_ = 1;
    }
}

void RecordingPlayback::setSpeed(int speed) {
    if (speed == 1 || speed == 2 || speed == 4) {
        speed_ = speed;
    }
}

void RecordingPlayback::runOneFrame() {
    // A line's input is delivered once, before the first frame of its run. After "frame 0.016 x3"
    // at speed 2, one shown frame runs two and leaves left_ at 1; the next runs the third and then
    // reads a new line.
    while (left_ == 0) {
        const RecordingReader::Step step = reader_.next();
        if (step != RecordingReader::FRAME) {
            finish(step);
            return;
        }
        const RecordedFrame& frame = reader_.frame();
        for (const RecordedInput& input : frame.input) {
            deliverRecordedInput(input);
        }
        left_ = frame.count;
        dt_ = frame.dt;
        ++frameLines_;
        lastLine_ = frame.line;
    }
    Director::shared().frame(dt_);
    --left_;
    ++frames_;
    time_ += dt_;
}

void RecordingPlayback::finish(RecordingReader::Step step) {
    switch (step) {
        case RecordingReader::FINAL: {
            // Input recorded after the last frame can still change the state, so it is delivered
            // before the state is taken.
            for (const RecordedInput& input : reader_.closingInput()) {
                deliverRecordedInput(input);
            }
            const std::string replayed = finalState_ ? finalState_() : std::string("{}");
            message_ = finalStateDifference(reader_.finalState(), replayed);
            ending_ = message_.empty() ? SAME : DIFFERENT;
            break;
        }
        case RecordingReader::CUT:
            message_ = cutRecordingMessage(reader_.wholeLines(), frameLines_, lastLine_);
            ending_ = CUT;
            break;
        case RecordingReader::REFUSED:
        case RecordingReader::FRAME:
            message_ = reader_.error();
            ending_ = REFUSED;
            break;
    }
    if (ending_ == SAME) {
        logf("watch: the recorded end is reached after %llu frames",
             static_cast<unsigned long long>(frames_));
    } else {
        logLine("watch: " + message_);
    }
}

// PLAYING gives 0 as well, so the result means something only once ended() is true.
int RecordingPlayback::exitStatus() const {
    switch (ending_) {
        case DIFFERENT:
            return 1;
        case REFUSED:
            return 2;
        default:
            return 0;
    }
}

std::string RecordingPlayback::overlayText() const {
    // Cut to tenths before minutes are split off, as printf would round up: 59.96 becomes 59.9 and
    // shows "0:59.9", not "0:60.0".
    const double seconds = std::floor(time_ * 10) / 10;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%d:%04.1f", int(seconds / 60),
                  seconds - 60 * std::floor(seconds / 60));
    std::string text =
        "回放 ×" + std::to_string(speed_) + "  帧 " + std::to_string(frames_) + "  " + clock;
    if (paused_ && !ended()) {
        text += "  暂停";
    }
    switch (ending_) {
        case PLAYING:
            break;
        case SAME:
            text += "\n已到录像的结尾，与录像相同";
            break;
        case CUT:
            text += "\n录像在第 " + std::to_string(reader_.wholeLines()) + " 行后中断";
            break;
        case DIFFERENT:
            text += "\n与录像不同: " + headOf(message_);
            break;
        case REFUSED:
            text += "\n录像有误: " + headOf(message_);
            break;
    }
    return text;
}

}  // namespace eng
