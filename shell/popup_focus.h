// The keys in an open popup: Tab and Shift+Tab move the focus between its buttons and fields,
// Enter or Space press the focused button, or the main button while a field has the focus, and
// Escape presses the popup's way out where it has one. A mark frames the button Enter presses; a
// focused field shows its caret. Presses are taps of the button, as a finger's would be.
#pragma once

#include <vector>

#include "engine/input/key.h"
#include "shell/popup_keys.h"

namespace eng {
class Node;
class Widget;
}  // namespace eng
class FocusMark;

class PopupFocus {
  public:
    PopupFocus() = default;
    ~PopupFocus();
    PopupFocus(const PopupFocus&) = delete;
    PopupFocus& operator=(const PopupFocus&) = delete;

    // Takes the keys of `popup` (its root), the focus on its main button. A popup without any
    // of the named buttons takes no keys.
    void open(eng::Node* popup, const PopupKeys& keys);
    void close();
    // The popup whose keys are taken, or null.
    eng::Node* popup() const { return popup_; }

    // A key while `shown` is the popup on screen (null: none, which closes the focus). A new
    // popup takes the keys with the focus on its main button, and a first Tab only shows it.
    // False for a key the popup has no use for.
    bool onKey(eng::Node* shown, const PopupKeys& keys, eng::Key key);

  private:
    bool act(eng::Key key);
    void moveFocus(int step);
    void showFocus();
    // The button Enter presses now.
    eng::Widget* pressTarget() const;

    eng::Node* popup_ = nullptr;
    // Retained, so that a popup's removal cannot leave them dangling.
    std::vector<eng::Widget*> items_;
    eng::Widget* mainButton_ = nullptr;
    eng::Widget* escapeButton_ = nullptr;
    std::size_t focus_ = 0;
    FocusMark* mark_ = nullptr;
};
