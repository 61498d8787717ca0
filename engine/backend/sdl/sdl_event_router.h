// What each SDL event means to the game. The mouse, or one finger of a touch screen, is the
// game's single finger; typed text and backspace go to the focused text input through the
// platform's input method; the game's keys go to the input feed's key handler (while a text input
// has the keyboard only Tab, Enter and Escape, the rest being typed text); minimising and restoring
// the window are background and foreground; closing it ends the app.
#pragma once

#include <string>

#include <SDL.h>

#include "engine/backend/sdl/desktop_lifecycle.h"
#include "engine/backend/sdl/window_geometry.h"

namespace eng {

class SdlEventRouter {
  public:
    // The touch id the game sees for the mouse and for the finger alike.
    static constexpr int FINGER = 0;

    // Installs the router as the text input router's keyboard: a focused input starts the
    // platform's text input, with its candidate window placed by the input.
    SdlEventRouter();
    ~SdlEventRouter();
    SdlEventRouter(const SdlEventRouter&) = delete;
    SdlEventRouter& operator=(const SdlEventRouter&) = delete;

    void setGeometry(const WindowGeometry& geometry) { geometry_ = geometry; }
    // Null puts the default lifecycle back. Not owned.
    void setLifecycle(DesktopLifecycle* lifecycle);

    void handle(const SDL_Event& event);

    bool quitRequested() const { return quitRequested_; }
    bool inBackground() const { return inBackground_; }
    bool keyboardOpen() const { return keyboardOpen_; }
    // Whether the window changed size since the last call, so the geometry must be measured
    // again.
    bool takeWindowChanged();
    // Whether the window must be painted again though the picture did not change (it was
    // uncovered or resized) since the last call.
    bool takeRepaint();

  private:
    enum FingerSource { FINGER_SOURCE_NONE, FINGER_SOURCE_MOUSE, FINGER_SOURCE_TOUCH };

    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void fingerDown(FingerSource source, Vec2 windowPoint);
    void fingerMoved(Vec2 windowPoint);
    void fingerUp(Vec2 windowPoint);
    Vec2 touchPoint(const SDL_TouchFingerEvent& event) const;
    void enterBackground();
    void enterForeground();
    void setKeyboard(bool open, Rect worldRect);

    WindowGeometry geometry_;
    DesktopLifecycle defaultLifecycle_;
    DesktopLifecycle* lifecycle_ = &defaultLifecycle_;
    FingerSource source_ = FINGER_SOURCE_NONE;
    SDL_FingerID touchFinger_ = 0;
    Vec2 lastWorld_;
    // Text the input method is composing; while there is any, keys belong to the composition.
    std::string composition_;
    bool keyboardOpen_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool windowChanged_ = false;
    bool repaint_ = false;
};

}  // namespace eng
