#include "engine/backend/web/web_host_services.h"

// web_host_services.js
extern "C" {
int tavolinOpenUrl(const char* url);
int tavolinCopyText(const char* text);
int tavolinVibrate(int milliseconds);
}

namespace eng {

namespace {

// Long enough to feel, short enough not to annoy on every clear.
constexpr int VIBRATION_MS = 50;

}  // namespace

bool webOpenUrl(const std::string& url) {
    return tavolinOpenUrl(url.c_str()) != 0;
}

bool webCopyText(const std::string& text) {
    return tavolinCopyText(text.c_str()) != 0;
}

bool webVibrate() {
    return tavolinVibrate(VIBRATION_MS) != 0;
}

}  // namespace eng
