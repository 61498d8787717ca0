// What the browser build does when its page is hidden (another tab, a locked phone, a
// minimised window) and shown again. The default stops the frame loop and pauses every sound,
// then restarts both; an application object with handlers of its own derives from it.
#pragma once

namespace eng {

class WebLifecycle {
  public:
    virtual ~WebLifecycle() = default;

    virtual void onBackground();
    virtual void onForeground();
};

}  // namespace eng
