#include "engine/backend/web/page_recording_hook.h"

#include <emscripten/emscripten.h>

#include <utility>

// page_recording_hook.js
extern "C" {
void tavolinRecordingInstall();
void tavolinRecordingPlatform(char* buffer, int size);
}

namespace eng {

namespace {

// Never destroyed: the page records for as long as it lives.
std::function<std::string()> recordingText;
std::string offered;

}  // namespace

std::string pageRecordingPlatform() {
    char platform[512] = {};
    tavolinRecordingPlatform(platform, sizeof platform);
    return platform;
}

void offerPageRecording(std::function<std::string()> recording) {
    recordingText = std::move(recording);
    tavolinRecordingInstall();
}

}  // namespace eng

// Called by page_recording_hook.js. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebRecording() {
    if (!eng::recordingText) {
        return "";
    }
    eng::offered = eng::recordingText();
    return eng::offered.c_str();
}
