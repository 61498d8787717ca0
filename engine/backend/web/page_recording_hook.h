// The browser half of recording the page's session: what a recording's start names as the
// platform, and the page's hook on the recording, window.tavolin.recording() and
// window.tavolin.downloadRecording(). The browser gives the page no file to write as it goes, so
// the hook asks for the whole text on every call.
#pragma once

#include <functional>
#include <string>

namespace eng {

// The browser and the page's options, cut at 511 bytes.
std::string pageRecordingPlatform();
// Adds the two functions to window.tavolin; each call of either asks `recording` for the text.
void offerPageRecording(std::function<std::string()> recording);

}  // namespace eng
