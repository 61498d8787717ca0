#include "apps/web/page_recording.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "engine/backend/desktop/desktop_host.h"
#include "engine/session/recording_memory.h"
#include "shell/session_start.h"

// page_recording.js
extern "C" {
void tavolinRecordingInstall();
void tavolinRecordingPlatform(char* buffer, int size);
}

namespace web {

namespace {

// Never destroyed: the page records for as long as it lives.
eng::RecordingMemory* memory = nullptr;
eng::SessionRecorder* recorder = nullptr;
std::string offered;

}  // namespace

void startPageRecording(eng::SessionRecorder::FinalState finalState) {
    if (recorder) {
        return;
    }
    char platform[512] = {};
    tavolinRecordingPlatform(platform, sizeof platform);
    memory = new eng::RecordingMemory();
    recorder = new eng::SessionRecorder(takeSessionStart(eng::projectVersion(), platform), *memory,
                                        std::move(finalState));
    tavolinRecordingInstall();
}

}  // namespace web

// Called by page_recording.js. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebRecording() {
    if (!web::recorder) {
        return "";
    }
    web::offered = web::memory->text() + web::recorder->pendingInput() + web::recorder->finalLine();
    return web::offered.c_str();
}
