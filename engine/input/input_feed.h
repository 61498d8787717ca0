// The one door through which a platform's input reaches the game: touches, typed text, keys, and
// the window's comings and goings (background, foreground, focus).
// Backends call it instead of the dispatchers, so that an observer (a session recorder) sees
// exactly what the game was given, and a replay can give the same again through the same door.
// What the game makes of the input afterwards (a key that moves a piece with a synthetic touch)
// is not input and does not pass here.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/input/key.h"

namespace eng {

enum TouchPhase { TOUCH_PHASE_BEGAN, TOUCH_PHASE_MOVED, TOUCH_PHASE_ENDED, TOUCH_PHASE_CANCELLED };

// The app sent to the background (a minimised window, a hidden tab) and back; the window's
// keyboard focus lost and gained.
enum WindowEvent {
    WINDOW_EVENT_BACKGROUND,
    WINDOW_EVENT_FOREGROUND,
    WINDOW_EVENT_FOCUS_LOST,
    WINDOW_EVENT_FOCUS_GAINED
};

// Told of every input before the game handles it.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void onTouch(TouchPhase phase, int id, Vec2 world) = 0;
    virtual void onText(std::string_view utf8) = 0;
    virtual void onBackspace() = 0;
    virtual void onKey(Key key) = 0;
    // Most observers want only the input; a recorder wants the window's changes too.
    virtual void onWindow(WindowEvent) {}
};

class InputFeed {
  public:
    // Takes a key; false when nothing used it.
    using KeyHandler = std::function<bool(Key)>;
    using WindowHandler = std::function<void(WindowEvent)>;

    static InputFeed& shared();
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    // To the touch dispatcher; world coordinates in design units.
    void touch(TouchPhase phase, int id, Vec2 world);
    // To the focused text input.
    void insertText(std::string_view utf8);
    void deleteBackward();
    // To the key handler; false when there is none or it did not use the key.
    bool keyPressed(Key key);
    // To the window handler: the app's lifecycle handlers for background and foreground.
    void window(WindowEvent event);

    // While a recording is watched the platform's own input is held back: only what the
    // recording gives, inside a Replaying scope, reaches the game and the observer.
    void holdLiveInput(bool held) { liveInputHeld_ = held; }
    class Replaying {
      public:
        Replaying() { ++InputFeed::shared().replaying_; }
        ~Replaying() { --InputFeed::shared().replaying_; }
        Replaying(const Replaying&) = delete;
        Replaying& operator=(const Replaying&) = delete;
    };

    // Null removes it. Not owned.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    void setWindowHandler(WindowHandler handler) { windowHandler_ = std::move(handler); }

  private:
    InputFeed() = default;
    bool admits() const { return !liveInputHeld_ || replaying_ > 0; }

    InputObserver* observer_ = nullptr;
    KeyHandler keyHandler_;
    WindowHandler windowHandler_;
    bool liveInputHeld_ = false;
    int replaying_ = 0;
};

}  // namespace eng
