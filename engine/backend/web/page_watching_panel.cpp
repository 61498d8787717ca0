#include "engine/backend/web/page_watching_panel.h"

#include <emscripten/emscripten.h>

#include <utility>

// page_watching_panel.js
extern "C" {
void tavolinWatchInstall();
}

namespace eng {

namespace {

// Never destroyed: the page watches for as long as it lives.
WatchingPanelCalls panelCalls;
std::string answer;
std::string state;

}  // namespace

void offerWatchingPanel(WatchingPanelCalls calls) {
    panelCalls = std::move(calls);
    tavolinWatchInstall();
}

}  // namespace eng

// Called by page_watching_panel.js. The answer lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebWatch(const char* text) {
    eng::answer = eng::panelCalls.watch(text);
    return eng::answer.c_str();
}

// 0 pauses or goes on, -1 steps a frame while paused, 1, 2 and 4 set the speed.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebWatchControl(int control) {
    if (control == 0) {
        eng::panelCalls.togglePause();
    } else if (control < 0) {
        eng::panelCalls.step();
    } else {
        eng::panelCalls.setSpeed(control);
    }
}

// What window.tavolin.watching() returns. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebWatchState() {
    eng::state = eng::panelCalls.state();
    return eng::state.c_str();
}
