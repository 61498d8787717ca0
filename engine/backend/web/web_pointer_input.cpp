/*
 * Turns browser touch and mouse events into one stream of began, moved, ended and cancelled
 * touches for the shared input feed. install() registers static callbacks with this object as
 * their user data; they pass each event to touch() or mouse(), which convert the position to world
 * coordinates. The flags touching_ and mousePressed_ shut each other out, so a press by one device
 * cannot mix with the other's. The object must stay alive until uninstall(), which the destructor
 * calls.
 */
#include "engine/backend/web/web_pointer_input.h"

#include "engine/backend/web/web_canvas.h"
#include "engine/input/input_feed.h"
#include "engine/scene/director.h"

namespace eng {

namespace {

constexpr int LEFT_BUTTON = 0;

}  // namespace

WebPointerInput::~WebPointerInput() {
    uninstall();
}

void WebPointerInput::install(std::function<void()> onGesture) {
    onGesture_ = std::move(onGesture);
    const char* canvas = WebCanvas::SELECTOR;
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and releases are heard on the whole window, so that a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    installed_ = true;
}

void WebPointerInput::uninstall() {
    if (!installed_) {
        return;
    }
    const char* canvas = WebCanvas::SELECTOR;
    // A null callback removes the handler, so each target here must match the one used in
    // install().
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    installed_ = false;
}

// Goes from the page's client coordinates to frame pixels, then through the view as it stands now.
Vec2 WebPointerInput::toWorld(long clientX, long clientY) {
    return Director::shared().view().frameToWorld(
        WebCanvas::clientToFrame(double(clientX), double(clientY)));
}

EM_BOOL WebPointerInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebPointerInput*>(self)->touch(type, *event);
    // Taken in every case: the page must neither scroll nor zoom under the game, and no mouse
    // events may be made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebPointerInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* input = static_cast<WebPointerInput*>(self);
    // Read before mouse() runs, because a release clears the flag: the mouseup that ends a press
    // would otherwise be left to the page.
    const bool wasPressed = input->mousePressed_;
    input->mouse(type, *event);
    // Moves over the rest of the page stay the page's unless they belong to a press.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN || wasPressed ? EM_TRUE : EM_FALSE;
}

void WebPointerInput::touch(int type, const EmscriptenTouchEvent& event) {
    // Before the touch reaches the game, so that a sound the game plays for it can start.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && onGesture_) {
        onGesture_();
    }
    InputFeed& feed = InputFeed::shared();
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // An event also lists touches that did not change; acting on those would report moves or
        // lifts that never happened.
        if (!point.isChanged) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // With touch 5 as the finger, touch 6 is skipped here, and its later moves and lift
            // fail the identifier check below. It does not take over when 5 lifts, since a touch
            // is claimed at its start alone.
            if (touching_ || mousePressed_) {
                continue;
            }
            touching_ = true;
            touchId_ = point.identifier;
            feed.touch(TOUCH_PHASE_BEGAN, FINGER, toWorld(point.clientX, point.clientY));
            continue;
        }
        if (!touching_ || point.identifier != touchId_) {
            continue;
        }
        const Vec2 world = toWorld(point.clientX, point.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            feed.touch(TOUCH_PHASE_MOVED, FINGER, world);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            touching_ = false;
            feed.touch(TOUCH_PHASE_ENDED, FINGER, world);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            // Frees the finger like a lift, but reports a cancel, so the game can tell an
            // interrupted touch from a finished one.
            touching_ = false;
            feed.touch(TOUCH_PHASE_CANCELLED, FINGER, world);
        }
    }
}

void WebPointerInput::mouse(int type, const EmscriptenMouseEvent& event) {
    InputFeed& feed = InputFeed::shared();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (onGesture_) {
            onGesture_();
        }
        // Other buttons have already run onGesture_ but do not become the finger; nor does a left
        // press while a touch is down.
        if (event.button != LEFT_BUTTON || mousePressed_ || touching_) {
            return;
        }
        mousePressed_ = true;
        feed.touch(TOUCH_PHASE_BEGAN, FINGER, toWorld(event.clientX, event.clientY));
        return;
    }
    // The window listeners also hear moves and releases that follow no press on the canvas; those
    // end here.
    if (!mousePressed_) {
        return;
    }
    const Vec2 world = toWorld(event.clientX, event.clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Releasing another button during a drag leaves the press going.
        feed.touch(TOUCH_PHASE_MOVED, FINGER, world);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event.button == LEFT_BUTTON) {
        if (onGesture_) {
            onGesture_();
        }
        mousePressed_ = false;
        feed.touch(TOUCH_PHASE_ENDED, FINGER, world);
    }
}

}  // namespace eng
