// The browser build's driver: it fits the canvas to the page, makes the WebGL context, installs
// the web backends (drawing, text, keyboard, touch and mouse, sound, fetch, the persistent
// writable directory), waits until the stored files are back, starts the game and then runs a
// frame on each of the browser's animation frames. It also gives the page its read-only hook,
// window.tavolin. Every app entry point hands it a start function and nothing else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/web/web_lifecycle.h"
#include "engine/core/geometry.h"

namespace eng {

class RecordingPlayback;

// The drawing surface the game asks for; depth and stencil buffers only when it wants them.
struct WebSurface {
    bool alpha = false;
    bool depth = false;
    bool stencil = false;
    bool antialias = false;
};

struct WebSettings {
    // The shape the canvas takes on a page wider than it.
    Size designSize{984, 1688};
    WebSurface surface;
    // Where the packed content is mounted, and the folder kept in the browser's storage.
    std::string resourceRoot = "/";
    std::string writableDirectory = "/data";
    // Whether the writable directory is kept in the browser's storage. A page that must leave
    // the player's files alone (one watching a recording) keeps its own in memory, for the visit.
    bool keepsFiles = true;
    // Called before each frame with the time the frame will advance, in seconds: an app may
    // hold a scene back while content it is about to read is still arriving.
    std::function<void(double dt)> beforeFrame;
    // Starts only once every content package has arrived, for an app that reads any file at
    // once (the demonstration scene); the game waits for its files itself (beforeFrame).
    bool startsWithAllContent = false;
};

// Runs once the backends are up and the writable directory is restored, with the view's frame
// size set to the canvas pixels: sets the design resolution and runs the first scene. False
// stops the page with a message.
using WebStart = std::function<bool()>;
// Makes what window.tavolin.dump() returns (a JSON object as text), given the paths of the
// sounds played since the previous dump.
using WebDump = std::function<std::string(std::vector<std::string> soundsPlayed)>;

// Returns at once: the browser runs the frames from then on, for as long as the page lives.
// Hiding the page calls the lifecycle's onBackground, showing it again onForeground (null: the
// default handlers). Called once per page.
void runWebApp(const WebSettings& settings, WebStart start, WebDump dump,
               WebLifecycle* lifecycle = nullptr);

// From the next frame on the page plays `playback` instead of running its own frames: each
// animation frame runs the recording's frames under its overlay, and the canvas keeps the
// recorded view's pixels, scaled to fit the page. The view takes the recorded frame size at
// once, so that the game launched next lays out for it. Not owned; it must live on.
void watchInPage(RecordingPlayback& playback);

}  // namespace eng
