/*
 * Starts a single in-memory recording of the session and gives the page a callback that assembles
 * its text on request.
 */
#include "apps/web/page_recording.h"

#include <string>
#include <utility>

#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/web/page_recording_hook.h"
#include "engine/session/recording_memory.h"
#include "shell/session_start.h"

namespace web {

namespace {

// Never destroyed: the page records for as long as it lives.
eng::RecordingMemory* memory = nullptr;
eng::SessionRecorder* recorder = nullptr;

}  // namespace

void startPageRecording(eng::SessionRecorder::FinalState finalState) {
    // A second call keeps the recording under way and ignores its own finalState.
    if (recorder) {
        return;
    }
    const std::string platform = eng::pageRecordingPlatform();
    memory = new eng::RecordingMemory();
    recorder = new eng::SessionRecorder(takeSessionStart(eng::projectVersion(), platform), *memory,
                                        std::move(finalState));
    // The callback reads both globals whenever it is asked, joining the stored text, the input
    // still pending and a closing line.
    eng::offerPageRecording(
        [] { return memory->text() + recorder->pendingInput() + recorder->finalLine(); });
}

}  // namespace web
