// The keys in an open popup: Tab and Shift+Tab move the focus between its buttons and fields,
// Enter or Space press the focused button, or the main button while a field has the focus, and
// Escape presses the popup's way out where it has one. A mark frames the button Enter presses; a
// focused field shows its caret. Presses are taps of the button, as a finger's would be. The
// focus starts in the first empty field, where there is one, and text typed while a button has
// it goes there too, so that nothing typed is lost or lands in the wrong field: Tab from a button
// goes to the first empty field.
#pragma once

#include <optional>
#include <string_view>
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
    // popup takes the keys as open() does; a first Tab goes to its first empty field, or only
    // shows the focus where it has none.
    // False for a key the popup has no use for.
    bool onKey(eng::Node* shown, const PopupKeys& keys, eng::Key key);
    // Text typed while no field of `shown` has the keyboard: the focus moves to the first empty
    // field, which takes the text. False when the popup has no empty field.
    bool onUnclaimedText(eng::Node* shown, const PopupKeys& keys, std::string_view text);

  private:
    // Follows the popup on screen: closes the focus when none shows, opens it on a new one;
    // true when it has just opened.
    bool follow(eng::Node* shown, const PopupKeys& keys);
    bool act(eng::Key key);
    // The index of the first field without text, or none.
    std::optional<std::size_t> firstEmptyField() const;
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
