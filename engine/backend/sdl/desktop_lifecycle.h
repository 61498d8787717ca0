// What the desktop app does when its window is minimised and restored. The default stops the
// frame loop and pauses every sound, then restarts both; an application object with handlers of
// its own derives from it and is handed to runDesktopApp.
#pragma once

namespace eng {

class DesktopLifecycle {
  public:
    virtual ~DesktopLifecycle() = default;

    // The window was minimised or hidden.
    virtual void onBackground();
    // The window is shown again.
    virtual void onForeground();
};

}  // namespace eng
