// The recording reader on any file given to --replay, and the comparison of its final state.
// The reader never crashes; it refuses by a line number with a short message, or accepts a
// recording within its limits whose files are only the data directory's own; a file read line by
// line gives exactly what the same text in memory gives; and the comparison of any final state,
// however deep, with a real end says "same" of itself and keeps its message short.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/session/final_state_comparison.h"
#include "engine/session/recording_file_source.h"
#include "engine/session/recording_lines.h"
#include "engine/session/recording_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/temporary_data_directory.h"

namespace {

using fuzz::require;

// The version the seed recordings were made by: the reader's check of it is not under test.
constexpr const char* VERSION = "0.1.0";

// A replayed end as the runner dumps it.
constexpr std::string_view REPLAYED =
    R"({"time":12.5,"scene":"game","state":1,"score":40,"highScore":90,"combo":2,"coins":7,)"
    R"("rotateMode":false,"inputLocked":false,"board":["00000000","00000000","00000000",)"
    R"("00000000","00000000","00000000","00000011","01100110"],"tray":[null,{"shape":3,)"
    R"("color":2,"gray":false,"x":492,"y":230},null],"boardCenter":[492,900],)"
    R"("popups":{"consent":false,"name":false,"settings":false,"result":false,"newRecord":false},)"
    R"("store":{"coin":7,"isAgree":true},"log":["a"],"sounds":[],"requests":[]})";

// The longest message the comparison may give: two shortened values and the words around them.
constexpr std::size_t LONGEST_DIFFERENCE = 2 * (eng::SHOWN_VALUE_BYTES + 3) + 100;

std::string recordingFile;

std::string bits(float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return std::to_string(word);
}

// Everything a replay takes from the recording, floats by their bits.
std::string describe(const eng::RecordingRead& read) {
    if (!read.ok) {
        return "refused: " + read.error;
    }
    const eng::Recording& recording = read.recording;
    const eng::RecordingStart& start = recording.start;
    std::string text = start.version + "|" + start.platform + "|" + start.startScene + "|" +
                       bits(start.view.width) + "," + bits(start.view.height) + "|" +
                       std::to_string(start.seed) + "\n";
    for (const auto& [name, content] : start.files) {
        text += "file " + name + " " + eng::recording::quoted(content) + "\n";
    }
    const auto inputs = [&text](const std::vector<eng::RecordedInput>& input) {
        for (const eng::RecordedInput& event : input) {
            text += std::to_string(event.kind) + " " + std::to_string(event.phase) + " " +
                    std::to_string(event.id) + " " + bits(event.world.x) + " " +
                    bits(event.world.y) + " " + eng::recording::quoted(event.text) + " " +
                    std::to_string(event.key) + " " + std::to_string(event.window) + "\n";
        }
    };
    for (const eng::RecordedFrame& frame : recording.frames) {
        inputs(frame.input);
        text += "frame " + bits(frame.dt) + " x" + std::to_string(frame.count) + " @" +
                std::to_string(frame.line) + "\n";
    }
    inputs(recording.closingInput);
    text += recording.finalState ? "final " + *recording.finalState : "cut";
    return text + " after " + std::to_string(recording.wholeLines);
}

eng::RecordingRead readFile(const std::string& path) {
    eng::RecordingRead read;
    eng::RecordingFileSource file(path, eng::recording::MOST_LINE_BYTES,
                                  eng::recording::MOST_FILE_BYTES);
    require(file.isOpen(), "a regular file within the limits opens");
    eng::RecordingReader reader(file, VERSION);
    const auto refused = [&] {
        read.error = reader.error();
        return read;
    };
    if (!reader.readStart()) {
        return refused();
    }
    read.recording.start = reader.start();
    eng::RecordingReader::Step step;
    while ((step = reader.next()) == eng::RecordingReader::FRAME) {
        read.recording.frames.push_back(reader.frame());
    }
    if (step == eng::RecordingReader::REFUSED) {
        return refused();
    }
    if (step == eng::RecordingReader::FINAL) {
        read.recording.closingInput = reader.closingInput();
        read.recording.finalState = reader.finalState();
    }
    read.recording.wholeLines = reader.wholeLines();
    read.ok = true;
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStandardError(false);
    static fuzz::TemporaryDataDirectory data("tavolin-fuzz-recording");
    recordingFile = data.path() + "recording.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::RecordingRead read = eng::readRecording(text, VERSION);

    std::ofstream(recordingFile, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
    require(describe(readFile(recordingFile)) == describe(read),
            "a file read line by line gives what the same text in memory gives");

    if (!read.ok) {
        require(read.error.rfind("line ", 0) == 0, "a refusal names its line");
        // The line shown is cut; the rest of the message is the reader's own words.
        require(read.error.size() < 400, "a refusal is short");
    } else {
        const eng::Recording& recording = read.recording;
        for (const auto& [name, content] : recording.start.files) {
            require(eng::recording::isDataFileName(name), "only the data directory's files");
        }
        require(recording.start.view.width > 0 && recording.start.view.height > 0,
                "a positive view");
        std::uint64_t frames = 0;
        for (const eng::RecordedFrame& frame : recording.frames) {
            require(std::isfinite(frame.dt) && frame.dt >= 0, "a finite frame time of 0 or more");
            require(frame.count >= 1, "a frame line holds a frame or more");
            frames += std::uint64_t(frame.count);
        }
        require(frames <= eng::recording::MOST_FRAMES, "the frames within their limit");
        if (recording.finalState) {
            const std::string& final = *recording.finalState;
            require(eng::finalStateDifference(final, final).empty(), "a state is its own end");
            require(eng::finalStateDifference(final, REPLAYED).size() <= LONGEST_DIFFERENCE,
                    "the difference is shown shortened");
        }
    }
    // The comparison on any text as the recorded end, whatever the reader would say of it.
    require(eng::finalStateDifference(text, REPLAYED).size() <= LONGEST_DIFFERENCE,
            "any recorded end is compared and shown shortened");
    return 0;
}
