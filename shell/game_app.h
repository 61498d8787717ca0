// The application object: the apps (desktop, web, the headless runner) make one per process and
// call it when the game has finished launching, goes to the background and comes back. The
// engine's view already exists when it launches; the app has given it its frame size (the
// window's, or the run's).
#pragma once

#include "engine/core/geometry.h"

// The bits of each channel of a drawing surface, and its multisampling.
struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GameApp {
  public:
    // The platform's name for the game's view (the desktop window's title).
    static constexpr const char* VIEW_NAME = "Tavolin";
    static constexpr eng::Size DESIGN_RESOLUTION{984, 1688};
    // The art exists in one size; the three sizes keep the choice of scale by screen height.
    static constexpr eng::Size SMALL_RESOURCE_SIZE{984, 1688};
    static constexpr eng::Size MEDIUM_RESOURCE_SIZE{984, 1688};
    static constexpr eng::Size LARGE_RESOURCE_SIZE{984, 1688};
    static constexpr float FRAME_INTERVAL = 1.0f / 60;

    // What an app whose backend makes its own drawing surface (a GL context) asks for.
    static constexpr SurfaceAttributes SURFACE_ATTRIBUTES{};

    GameApp() = default;
    // Stops every sound of the engine's audio player.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The start-up: frame interval, design resolution and fit, content scale, the two start-up
    // usage reports, the search paths, the first-launch mark, and the loading scene as the first
    // scene. False, with a log line, when the loading scene could not be made.
    bool applicationDidFinishLaunching();
    // Stops the frame loop, then pauses every sound.
    void applicationDidEnterBackground();
    // Restarts the frame loop, then resumes the paused sounds.
    void applicationWillEnterForeground();
};
