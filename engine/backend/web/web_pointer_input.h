// Touches and the mouse on the page's canvas, as the engine's single finger: the first touch
// that lands is the finger until it lifts, and any other touch meanwhile is ignored; the left
// mouse button is the finger on a desktop. Touch events are taken from the page (no scrolling,
// zooming or emulated mouse events while playing). A move or release of the mouse outside the
// canvas still belongs to the press that began on it.
#pragma once

#include <emscripten/html5.h>

#include <functional>

#include "engine/core/geometry.h"

namespace eng {

class WebPointerInput {
  public:
    // The id the engine's dispatcher sees for the finger, whichever device it comes from.
    static constexpr int FINGER = 0;

    WebPointerInput() = default;
    ~WebPointerInput();
    WebPointerInput(const WebPointerInput&) = delete;
    WebPointerInput& operator=(const WebPointerInput&) = delete;

    // Starts listening. `onGesture` runs inside each event that lets a page start sound (a
    // touch's end, a mouse press or release).
    void install(std::function<void()> onGesture);
    void uninstall();

  private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    void touch(int type, const EmscriptenTouchEvent& event);
    void mouse(int type, const EmscriptenMouseEvent& event);
    static Vec2 toWorld(long clientX, long clientY);

    std::function<void()> onGesture_;
    bool installed_ = false;
    // The browser's identifier of the touch that is the finger; only valid while `touching_`.
    long touchId_ = 0;
    bool touching_ = false;
    bool mousePressed_ = false;
};

}  // namespace eng
