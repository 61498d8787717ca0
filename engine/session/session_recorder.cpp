/*
 * Turns input and frame callbacks into lines of text. Input gathers in pending_ until the next
 * frame, and onFrame passes it on ahead of that frame's line. A write takes settled text and,
 * apart from it, the line of the current run, which is passed again while the run grows and joins
 * the settled text once it ends.
 */
#include "engine/session/session_recorder.h"

#include <cstring>

#include "engine/session/recording_lines.h"

namespace eng {

SessionRecorder::SessionRecorder(const RecordingStart& start, RecordingOutput& output,
                                 FinalState finalState)
    : output_(output), finalState_(std::move(finalState)) {
    std::string block(recording::FIRST_LINE);
    block += "\nversion " + start.version;
    block += "\nplatform " + start.platform;
    block += "\nstart " + start.startScene;
    block += "\nview " + recording::floatText(start.view.width) + " " +
             recording::floatText(start.view.height);
    block += "\nseed " + std::to_string(start.seed);
    for (const auto& [name, content] : start.files) {
        block += "\nfile " + name + " " + recording::quoted(content);
    }
    block += "\nbegin\n";
    output_.write(block, "");
    // Set only after the start block is written, so no input or frame can come ahead of it.
    InputFeed::shared().setObserver(this);
    Director::shared().setFrameObserver(this);
    listening_ = true;
}

// Writes no final line; it only detaches, so the feed and the director keep no pointer to a dead
// object.
SessionRecorder::~SessionRecorder() {
    stopListening();
}

void SessionRecorder::stopListening() {
    if (listening_) {
        InputFeed::shared().setObserver(nullptr);
        Director::shared().setFrameObserver(nullptr);
        listening_ = false;
    }
}

void SessionRecorder::onTouch(TouchPhase phase, int id, Vec2 world) {
    pending_ += "touch ";
    pending_ += recording::touchPhaseName(phase);
    pending_ += " " + std::to_string(id) + " " + recording::floatText(world.x) + " " +
                recording::floatText(world.y) + "\n";
}

void SessionRecorder::onText(std::string_view utf8) {
    pending_ += "text " + recording::quoted(utf8) + "\n";
}

void SessionRecorder::onBackspace() {
    pending_ += "backspace\n";
}

void SessionRecorder::onKey(Key key) {
    pending_ += "key ";
    pending_ += keyName(key);
    pending_ += "\n";
}

void SessionRecorder::onWindow(WindowEvent event) {
    pending_ += "window ";
    pending_ += recording::windowEventName(event);
    pending_ += "\n";
}

std::string SessionRecorder::runLine() const {
    std::string line = "frame " + recording::floatText(runTime_);
    // A run of three ends in " x3"; a single frame carries no count.
    if (runLength_ > 1) {
        line += " x" + std::to_string(runLength_);
    }
    return line + "\n";
}

void SessionRecorder::onFrame(float dt) {
    // Compared bit for bit: a replay must give the very same float.
    if (pending_.empty() && runLength_ > 0 && std::memcmp(&dt, &runTime_, sizeof dt) == 0) {
        ++runLength_;
        output_.write("", runLine());
        return;
    }
    // The ended run comes first, then the input delivered after it. Two equal frames, a key and a
    // third equal frame give an x2 line, the key's line and a new frame line.
    std::string final = runLength_ > 0 ? runLine() : std::string();
    final += pending_;
    pending_.clear();
    runTime_ = dt;
    runLength_ = 1;
    output_.write(final, runLine());
}

std::string SessionRecorder::finalLine() const {
    // Always an object, which is all the reader takes for a final state.
    return "final " + (finalState_ ? finalState_() : std::string("{}")) + "\n";
}

void SessionRecorder::onEnd() {
    // A second call writes nothing, so there is one final line at most.
    if (!listening_) {
        return;
    }
    std::string final = runLength_ > 0 ? runLine() : std::string();
    final += pending_;
    final += finalLine();
    pending_.clear();
    runLength_ = 0;
    output_.write(final, "");
    stopListening();
}

}  // namespace eng
