/*
 * Turns keys into focus moves and taps for whichever popup is on screen. onKey() and
 * onUnclaimedText() first let follow() open or close the focus to match the popup they are given,
 * then act on items_, the widgets Tab visits, through the index focus_. showFocus() brings the
 * keyboard and the mark in line after each change of focus_. While popup_ is set, items_ is not
 * empty and mainButton_ is not null; the private methods rely on that.
 */
#include "shell/popup_focus.h"

#include "engine/core/log.h"
#include "engine/scene/find_node.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_input_router.h"
#include "shell/focus_mark.h"
#include "shell/key_touch.h"

namespace {

// The width of the focus frame, in the button's own units.
constexpr float MARK_BAND = 12;
constexpr float MARK_GAP = 4;

// Null when no node has the name, and also when the node found is not a widget.
eng::Widget* widgetNamed(eng::Node* popup, std::string_view name) {
    return dynamic_cast<eng::Widget*>(eng::findNode(popup, name));
}

}  // namespace

PopupFocus::~PopupFocus() {
    close();
    if (mark_) {
        mark_->hide();
        mark_->release();
    }
}

void PopupFocus::open(eng::Node* popup, const PopupKeys& keys) {
    close();
    if (!popup) {
        return;
    }
    // Names the popup lacks are skipped, so an index into items_ need not match the one in the key
    // table.
    for (std::string_view name : keys.order) {
        if (eng::Widget* item = widgetNamed(popup, name)) {
            item->retain();
            items_.push_back(item);
        }
    }
    mainButton_ = widgetNamed(popup, keys.mainButton);
    escapeButton_ = keys.escapeButton.empty() ? nullptr : widgetNamed(popup, keys.escapeButton);
    if (items_.empty() || !mainButton_) {
        eng::logf("popup \"%s\" lacks its main button \"%.*s\"; it takes no keys",
                  popup->name().c_str(), int(keys.mainButton.size()), keys.mainButton.data());
        // Releases the items already retained above; popup_ stays null, so the next key tries to
        // open again.
        close();
        return;
    }
    popup->retain();
    popup_ = popup;
    focus_ = 0;
    // Starts on the main button wherever the table lists it; if the table leaves it out, the first
    // item keeps the focus.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == mainButton_) {
            focus_ = i;
        }
    }
    showFocus();
}

std::optional<std::size_t> PopupFocus::firstEmptyField() const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* field = dynamic_cast<eng::TextInput*>(items_[i]);
        if (field && field->text().empty()) {
            return i;
        }
    }
    return std::nullopt;
}

void PopupFocus::close() {
    // The mark is hidden but kept for the next popup; the destructor is what releases it.
    if (mark_) {
        mark_->hide();
    }
    for (eng::Widget* item : items_) {
        item->release();
    }
    items_.clear();
    mainButton_ = nullptr;
    escapeButton_ = nullptr;
    if (popup_) {
        popup_->release();
        popup_ = nullptr;
    }
}

bool PopupFocus::follow(eng::Node* shown, const PopupKeys& keys) {
    if (!shown) {
        close();
        return false;
    }
    // Comparing addresses is enough because popup_ is retained: a new popup cannot get the address
    // of the old one while it is held here.
    const bool opened = shown != popup_;
    if (opened) {
        open(shown, keys);
    }
    return opened;
}

bool PopupFocus::onKey(eng::Node* shown, const PopupKeys& keys, eng::Key key) {
    // On a popup opened by this very key, Shift+Tab, or Tab with no empty field, only reveals the
    // focus. Tab with an empty field goes on to act(), which moves there. The result is false if
    // open() refused the popup.
    if (follow(shown, keys) &&
        (key == eng::KEY_SHIFT_TAB || (key == eng::KEY_TAB && !firstEmptyField()))) {
        return popup_ != nullptr;
    }
    return act(key);
}

bool PopupFocus::onUnclaimedText(eng::Node* shown, const PopupKeys& keys, std::string_view text) {
    follow(shown, keys);
    const std::optional<std::size_t> field = popup_ ? firstEmptyField() : std::nullopt;
    if (!field) {
        return false;
    }
    focus_ = *field;
    showFocus();
    eng::TextInput* typing = eng::TextInputRouter::shared().focused();
    // The text is inserted only if the field really got the keyboard; otherwise it is reported as
    // not taken.
    if (typing != items_[focus_]) {
        return false;
    }
    typing->insertText(text);
    return true;
}

bool PopupFocus::act(eng::Key key) {
    if (!popup_) {
        return false;
    }
    switch (key) {
        case eng::KEY_TAB:
            moveFocus(1);
            return true;
        case eng::KEY_SHIFT_TAB:
            moveFocus(-1);
            return true;
        case eng::KEY_ENTER:
        case eng::KEY_SPACE: {
            eng::Widget* target = pressTarget();
            // The tap may close the popup and with it this focus.
            target->retain();
            tapAt(worldCentre(target));
            target->release();
            return true;
        }
        case eng::KEY_ESCAPE:
            if (escapeButton_) {
                tapAt(worldCentre(escapeButton_));
            }
            // Taken either way: Escape must not reach the board under a popup.
            return true;
        default:
            return false;
    }
}

void PopupFocus::moveFocus(int step) {
    // A field clicked since the last key is where Tab goes on from.
    eng::TextInput* typing = eng::TextInputRouter::shared().focused();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (typing && items_[i] == typing) {
            focus_ = i;
        }
    }
    // From a button, Tab goes where typing is wanted first.
    const std::optional<std::size_t> empty = firstEmptyField();
    // Only forward steps from outside a field jump like this; Tab inside a field and Shift+Tab
    // follow the table's order.
    if (step > 0 && !typing && empty) {
        focus_ = *empty;
        showFocus();
        return;
    }
    const int count = int(items_.size());
    // Adding count keeps the remainder from going negative: with 3 items, a step of -1 from 0
    // gives (-1 + 3) % 3 = 2, the last item.
    focus_ = std::size_t(((int(focus_) + step) % count + count) % count);
    showFocus();
}

void PopupFocus::showFocus() {
    eng::Widget* item = items_[focus_];
    // A field takes the keyboard; moving to a button takes it away from the field that had it.
    if (auto* field = dynamic_cast<eng::TextInput*>(item)) {
        field->attachWithIME();
    } else if (eng::TextInput* typing = eng::TextInputRouter::shared().focused()) {
        typing->detachWithIME();
    }
    if (!mark_) {
        mark_ = FocusMark::create();
        mark_->retain();
    }
    eng::Widget* target = pressTarget();
    const eng::Size size = target->contentSize();
    // The frame is MARK_GAP larger on each side, in the button's own space: a button of 100 by 40
    // gets a rectangle from (-4, -4) of size 108 by 48.
    mark_->frame(
        target,
        eng::Rect(-MARK_GAP, -MARK_GAP, size.width + 2 * MARK_GAP, size.height + 2 * MARK_GAP),
        MARK_BAND);
}

// A focused field has no press of its own, so Enter, Space and the mark fall back to the main
// button.
eng::Widget* PopupFocus::pressTarget() const {
    eng::Widget* item = items_[focus_];
    return dynamic_cast<eng::Button*>(item) ? item : mainButton_;
}
