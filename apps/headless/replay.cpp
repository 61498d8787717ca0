/*
 * Rebuilds a run of the game from a recorded session and judges whether both end alike. The
 * recording is read whole before the runner is built, and its start then overrides the caller's
 * options. Each recorded entry feeds its input and runs its frames, and the dump taken at the end
 * is compared member by member with the recorded final state. Messages go to `errors`, so `out`
 * carries nothing but the dump.
 */
#include "apps/headless/replay.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "apps/headless/autoplay_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/soak_invariants.h"
#include "engine/backend/desktop/desktop_host.h"
#include "engine/session/recording_reader.h"

namespace runner {

namespace {

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The first member the two states disagree on, as a message; "" when they agree.
std::string firstDifference(const std::string& recorded, const std::string& replayed) {
    // The reader has checked that the recorded state is a JSON object.
    rapidjson::Document want, got;
    // The iterative parser keeps its nesting off the call stack, however deep the recorded state
    // goes.
    want.Parse<rapidjson::kParseIterativeFlag>(recorded.c_str());
    got.Parse(replayed.c_str());
    // A JSON null: a member missing on both sides agrees, and one missing on a single side equals
    // only null.
    static const rapidjson::Value NONE;
    for (const char* member : REPLAYED_MEMBERS) {
        const auto w = want.FindMember(member);
        const auto g = got.FindMember(member);
        const rapidjson::Value& wanted = w == want.MemberEnd() ? NONE : w->value;
        const rapidjson::Value& played = g == got.MemberEnd() ? NONE : g->value;
        // Compares by value: the order of an object's members does not matter, and 1 equals 1.0.
        if (wanted != played) {
            return "the replay ends with another \"" + std::string(member) +
                   "\" than the recording: recorded " + jsonText(wanted) + ", replayed " +
                   jsonText(played);
        }
    }
    return "";
}

RunnerOptions replayOptions(RunnerOptions options, const eng::RecordingStart& start) {
    options.seed = start.seed;
    // Any scene name but "game" starts at loading.
    options.start = start.startScene == "game" ? StartMode::GAME : StartMode::LOADING;
    options.frameSize = start.view;
    // The launch writes these before it reloads the store, so the game begins with the recorded
    // saves.
    options.dataFiles = start.files;
    // A replay is not a player: it reports no usage to the statistics server.
    options.statsBase = "";
    return options;
}

}  // namespace

int runReplay(const RunnerOptions& options, std::ostream& out, std::ostream& errors) {
    const std::string& path = options.replayPath;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors << "tavolin-headless: cannot read the recording " << path << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    eng::RecordingRead read = eng::readRecording(text.str(), eng::projectVersion());
    if (!read.ok) {
        errors << "tavolin-headless: " << path << ": " << read.error << "\n";
        return 2;
    }
    const eng::Recording& recording = read.recording;

    // Declared first, so that it outlives the runner that calls it.
    soak::SoakInvariants invariants;
    HeadlessRunner headless(replayOptions(options, recording.start),
                            std::make_unique<AutoplayDriver>(), out);
    std::string error;
    // Not `start`, whose extra frame would put the clock one FRAME_TIME ahead of the recording.
    if (!headless.launch(error)) {
        errors << "tavolin-headless: " << error << "\n";
        return 1;
    }
    if (options.checkInvariants) {
        headless.checkInvariantsWith(&invariants);
    }
    int lastLine = 0;
    for (const eng::RecordedFrame& frame : recording.frames) {
        // Fed once per entry: with a count of 3, the input comes first, then three frames of the
        // same `dt`. After a broken invariant both calls return at once, so one look per entry is
        // enough.
        for (const eng::RecordedInput& input : frame.input) {
            headless.feed(input);
        }
        for (int i = 0; i < frame.count; ++i) {
            headless.frame(frame.dt);
        }
        if (const auto& broken = headless.broken()) {
            errors << "tavolin-headless: " << path << ": by the frame of line " << frame.line
                   << " the invariant \"" << broken->invariant << "\" broke: " << broken->detail
                   << "\n";
            return 1;
        }
        lastLine = frame.line;
    }
    // Input that came after the last frame; it can change the state without another frame.
    if (recording.finalState) {
        for (const eng::RecordedInput& input : recording.closingInput) {
            headless.feed(input);
        }
    }
    // Printed before the comparison, so the state is there to read even when it differs.
    const std::string replayed = headless.dump();
    if (!recording.finalState) {
        errors << "tavolin-headless: " << path << ": the recording stops after line "
               << recording.wholeLines << " without its final state; replayed "
               << recording.frames.size() << " frame lines, the last on line " << lastLine << "\n";
        return 0;
    }
    const std::string difference = firstDifference(*recording.finalState, replayed);
    if (!difference.empty()) {
        errors << "tavolin-headless: " << path << ": " << difference << "\n";
        return 1;
    }
    return 0;
}

}  // namespace runner
