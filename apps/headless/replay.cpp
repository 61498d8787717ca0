/*
 * Streams a recording from disk into a HeadlessRunner, step by step, and turns the outcome into an
 * exit status. The recorded start has to be read first, because its seed, scene and view go into
 * the options the runner is built with. The reader's last step then picks the ending: a refused
 * recording stops without a dump, a cut one is dumped but not compared, and one with a final state
 * is compared with the dump.
 */
#include "apps/headless/replay.h"

#include <memory>

#include "apps/headless/autoplay_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/soak_invariants.h"
#include "engine/backend/desktop/desktop_host.h"
#include "engine/session/final_state_comparison.h"
#include "engine/session/recording_file_source.h"
#include "engine/session/recording_playback.h"
#include "engine/session/recording_reader.h"

namespace runner {

namespace {

// Works on its own copy of the options: the recorded values replace the seed and start scene given
// on the command line, and whatever is not set here passes through.
RunnerOptions replayOptions(RunnerOptions options, const eng::RecordingStart& start) {
    options.seed = start.seed;
    // Any scene name other than "game" starts at the loading screen.
    options.start = start.startScene == "game" ? StartMode::GAME : StartMode::LOADING;
    options.frameSize = start.view;
    options.recordedStart = start;
    // A replay is not a player: it reports no usage to the statistics server.
    options.statsBase = "";
    return options;
}

}  // namespace

int runReplay(const RunnerOptions& options, std::ostream& out, std::ostream& errors) {
    const std::string& path = options.replayPath;
    const std::string prefix = "tavolin-headless: " + path + ": ";
    eng::RecordingFileSource file(path, eng::recording::MOST_LINE_BYTES,
                                  eng::recording::MOST_FILE_BYTES);
    if (!file.isOpen()) {
        errors << prefix << file.problem() << "\n";
        return 2;
    }
    // Read as it is played, so that memory stays flat however long the session was.
    eng::RecordingReader reader(file, eng::projectVersion());
    if (!reader.readStart()) {
        errors << prefix << reader.error() << "\n";
        return 2;
    }

    // Declared first, so that it outlives the runner that calls it.
    soak::SoakInvariants invariants;
    HeadlessRunner headless(replayOptions(options, reader.start()),
                            std::make_unique<AutoplayDriver>(), out);
    std::string error;
    if (!headless.launch(error)) {
        errors << "tavolin-headless: " << error << "\n";
        return headless.startRefused() ? 2 : 1;
    }
    if (options.checkInvariants) {
        headless.checkInvariantsWith(&invariants);
    }
    std::uint64_t frameLines = 0, lastLine = 0;
    eng::RecordingReader::Step step;
    while ((step = reader.next()) == eng::RecordingReader::FRAME) {
        const eng::RecordedFrame& frame = reader.frame();
        for (const eng::RecordedInput& input : frame.input) {
            headless.feed(input);
        }
        // One step can stand for several equal frames: with two inputs and a count of 3, both
        // inputs are fed once, then three frames of the same dt run.
        for (int i = 0; i < frame.count; ++i) {
            headless.frame(frame.dt);
        }
        // Looked at once per step, so the break may come from its input or from any of its frames.
        if (const auto& broken = headless.broken()) {
            errors << prefix << "by the frame of line " << frame.line << " the invariant \""
                   << broken->invariant << "\" broke: " << broken->detail << "\n";
            return 1;
        }
        ++frameLines;
        lastLine = frame.line;
    }
    if (step == eng::RecordingReader::REFUSED) {
        errors << prefix << reader.error() << "\n";
        return 2;
    }
    // Input after the last frame has no frame to carry it, so it is fed here, before the dump
    // takes the state.
    if (step == eng::RecordingReader::FINAL) {
        for (const eng::RecordedInput& input : reader.closingInput()) {
            headless.feed(input);
        }
    }
    const std::string replayed = headless.dump();
    if (step == eng::RecordingReader::CUT) {
        errors << prefix << eng::cutRecordingMessage(reader.wholeLines(), frameLines, lastLine)
               << "\n";
        return 0;
    }
    const std::string difference = eng::finalStateDifference(reader.finalState(), replayed);
    if (!difference.empty()) {
        errors << prefix << difference << "\n";
        return 1;
    }
    return 0;
}

}  // namespace runner
