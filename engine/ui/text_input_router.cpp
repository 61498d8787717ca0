/*
 * Remembers which input has the keyboard and passes typing to it, while the hook hears when the
 * keyboard should open or close.
 */
#include "engine/ui/text_input_router.h"

#include <utility>

#include "engine/ui/text_input.h"

namespace eng {

TextInputRouter& TextInputRouter::shared() {
    static TextInputRouter router;
    return router;
}

void TextInputRouter::setKeyboardHook(KeyboardHook hook) {
    hook_ = std::move(hook);
}

void TextInputRouter::insertText(std::string_view utf8) {
    if (focused_) {
        focused_->insertText(utf8);
    } else if (unclaimed_) {
        unclaimed_(utf8);
    }
}

void TextInputRouter::setUnclaimedTextHandler(UnclaimedTextHandler handler) {
    unclaimed_ = std::move(handler);
}

void TextInputRouter::deleteBackward() {
    if (focused_) {
        focused_->deleteBackward();
    }
}

void TextInputRouter::focus(TextInput* input, Rect worldRect) {
    if (focused_ == input) {
        return;
    }
    // The old input is detached while focused_ still names it, so that an unfocus() coming from it
    // is accepted; after the assignment below it would be ignored.
    if (focused_) {
        focused_->detachWithIME();
    }
    focused_ = input;
    if (hook_) {
        hook_(true, worldRect);
    }
}

void TextInputRouter::unfocus(TextInput* input) {
    if (!input || focused_ != input) {
        return;
    }
    focused_ = nullptr;
    if (hook_) {
        hook_(false, Rect());
    }
}

}  // namespace eng
