// The keyboard of the browser build: a hidden text field of the page, placed over the focused
// text input so that a phone shows its keyboard and an input method its candidates there. What
// is typed into it goes to the engine's text input router piece by piece, and the field is
// emptied after each piece. The game's keys (engine/input/key.h) go to the input feed.
#pragma once

namespace eng {

class WebKeyboard {
  public:
    WebKeyboard() = default;
    // Removes the router's hook if this object installed it.
    ~WebKeyboard();
    WebKeyboard(const WebKeyboard&) = delete;
    WebKeyboard& operator=(const WebKeyboard&) = delete;

    // Becomes the router's keyboard hook and starts hearing the page's keys (for good: the
    // page has one game).
    void install();
    void uninstall();

  private:
    bool installed_ = false;
};

}  // namespace eng
