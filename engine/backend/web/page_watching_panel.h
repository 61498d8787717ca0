// The browser half of watching a recording in the page: a panel that opens one ("打开录像", a
// file picker, or a file dropped anywhere on the page) and steers its playback with buttons and
// the desktop's keys (Space, the right arrow, 1, 2, 4), and window.tavolin.watch(text) and
// window.tavolin.watching() for tests. What watching does is the caller's.
#pragma once

#include <functional>
#include <string>

namespace eng {

struct WatchingPanelCalls {
    // Takes a recording's text: "" when it is watched from then on, else why not, said on the
    // panel. The steering buttons stay disabled until a recording is taken.
    std::function<std::string(std::string text)> watch;
    std::function<void()> togglePause;
    // One frame on, while paused.
    std::function<void()> step;
    // 1, 2 or 4 times the recorded pace.
    std::function<void(int speed)> setSpeed;
    // What window.tavolin.watching() returns: a JSON object as text. The panel says its
    // "message", or the end once "ending" is no longer "playing".
    std::function<std::string()> state;
};

// Adds the panel to the page, with the picture fitted above it, and the two functions to
// window.tavolin. Called once per page.
void offerWatchingPanel(WatchingPanelCalls calls);

}  // namespace eng
