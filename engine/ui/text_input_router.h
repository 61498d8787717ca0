// Between the platform's keyboard and the text input that has it. The backend installs a hook
// that shows or hides its keyboard (starts or stops text input) and hands every typed piece of
// UTF-8 and every backspace to the router, which passes them to the focused input.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/geometry.h"

namespace eng {

class TextInput;

// `open` tells whether the keyboard is wanted; `worldRect` is where the input is, for a
// platform that places its candidate window next to it.
using KeyboardHook = std::function<void(bool open, Rect worldRect)>;
// Text typed while no input has the keyboard; true when it found a place (the handler may focus
// an input and hand the text on).
using UnclaimedTextHandler = std::function<bool(std::string_view utf8)>;

class TextInputRouter {
  public:
    static TextInputRouter& shared();
    TextInputRouter(const TextInputRouter&) = delete;
    TextInputRouter& operator=(const TextInputRouter&) = delete;

    void setKeyboardHook(KeyboardHook hook);

    // From the backend: to the focused input, else to the unclaimed-text handler, else dropped.
    void insertText(std::string_view utf8);
    void setUnclaimedTextHandler(UnclaimedTextHandler handler);
    void deleteBackward();
    TextInput* focused() const { return focused_; }

    // From the inputs: focusing one takes the focus from the one before.
    void focus(TextInput* input, Rect worldRect);
    // Only the focused input can give the focus up.
    void unfocus(TextInput* input);

  private:
    TextInputRouter() = default;

    // Not retained: an input gives the focus up when it leaves the scene or dies.
    TextInput* focused_ = nullptr;
    KeyboardHook hook_;
    UnclaimedTextHandler unclaimed_;
};

}  // namespace eng
