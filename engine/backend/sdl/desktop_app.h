// The desktop app's frame loop: a portrait window scaled to fit the screen, the SDL event router,
// the painter on the window's renderer, SDL_ttf text and SDL_mixer sound, paced at the
// director's animation interval. Every app entry point (the demonstration, the game) hands it a
// start function and nothing else.
#pragma once

#include <functional>
#include <string>

#include "engine/backend/sdl/desktop_lifecycle.h"
#include "engine/core/geometry.h"

namespace eng {

class RecordingPlayback;

struct DesktopSettings {
    std::string title = "Tavolin";
    // The window opens at `windowShare` of the design size, smaller where the screen is.
    Size designSize{984, 1688};
    float windowShare = 0.5f;
    // A recording watched instead of a game played: the view keeps the recorded frame size,
    // scaled to fit the window; each shown frame runs the recording's frames under its overlay;
    // the live input and the window's own comings and goings stay away from the game, and Space
    // (pause), the right arrow (a frame while paused), 1, 2, 4 (speed) and Esc (leave) steer it.
    // Not owned.
    RecordingPlayback* playback = nullptr;
    // With a playback: the window closes on the last frame once the playback has ended.
    bool closesAtPlaybackEnd = false;
};

// Runs once the window and the backends are up, with the view's frame size set to the window's
// pixels: sets the design resolution and runs the first scene. False ends the app.
using DesktopStart = std::function<bool()>;

// Opens the window and runs frames until the director ends or the window is closed. Minimising
// calls the lifecycle's onBackground, restoring its onForeground (null: the default handlers).
// Prints "ready: ..." on standard output once the first frame is on screen. Returns the exit
// status: 0, or 1 when there is no display or the start function failed.
int runDesktopApp(const DesktopSettings& settings, const DesktopStart& start,
                  DesktopLifecycle* lifecycle = nullptr);

}  // namespace eng
