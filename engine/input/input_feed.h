// The one door through which a platform's input reaches the game: touches, typed text, and keys.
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

// Told of every input before the game handles it.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void onTouch(TouchPhase phase, int id, Vec2 world) = 0;
    virtual void onText(std::string_view utf8) = 0;
    virtual void onBackspace() = 0;
    virtual void onKey(Key key) = 0;
};

class InputFeed {
  public:
    // Takes a key; false when nothing used it.
    using KeyHandler = std::function<bool(Key)>;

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

    // Null removes it. Not owned.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

  private:
    InputFeed() = default;

    InputObserver* observer_ = nullptr;
    KeyHandler keyHandler_;
};

}  // namespace eng
