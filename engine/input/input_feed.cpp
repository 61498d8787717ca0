/*
 * Passes each input through the same steps in the same order: the admits() gate, the observer if
 * there is one, then the receiver. Touches go to TouchDispatcher, text edits to TextInputRouter,
 * keys and window events to the installed handlers. A refused input reaches neither observer nor
 * receiver.
 */
#include "engine/input/input_feed.h"

#include "engine/input/touch_dispatcher.h"
#include "engine/ui/text_input_router.h"

namespace eng {

InputFeed& InputFeed::shared() {
    static InputFeed feed;
    return feed;
}

void InputFeed::touch(TouchPhase phase, int id, Vec2 world) {
    if (!admits()) {
        return;
    }
    // Told before delivery, so input that a receiver feeds in turn is observed after the one that
    // caused it.
    if (observer_) {
        observer_->onTouch(phase, id, world);
    }
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    switch (phase) {
        case TOUCH_PHASE_BEGAN:
            dispatcher.touchBegan(id, world);
            break;
        case TOUCH_PHASE_MOVED:
            dispatcher.touchMoved(id, world);
            break;
        case TOUCH_PHASE_ENDED:
            dispatcher.touchEnded(id, world);
            break;
        case TOUCH_PHASE_CANCELLED:
            dispatcher.touchCancelled(id, world);
            break;
    }
}

void InputFeed::insertText(std::string_view utf8) {
    if (!admits()) {
        return;
    }
    if (observer_) {
        observer_->onText(utf8);
    }
    TextInputRouter::shared().insertText(utf8);
}

void InputFeed::deleteBackward() {
    if (!admits()) {
        return;
    }
    if (observer_) {
        observer_->onBackspace();
    }
    TextInputRouter::shared().deleteBackward();
}

bool InputFeed::keyPressed(Key key) {
    if (!admits()) {
        return false;
    }
    if (observer_) {
        observer_->onKey(key);
    }
    // False can also mean that no handler is installed; the observer has seen the key even then.
    return keyHandler_ && keyHandler_(key);
}

void InputFeed::window(WindowEvent event) {
    if (!admits()) {
        return;
    }
    if (observer_) {
        observer_->onWindow(event);
    }
    if (windowHandler_) {
        windowHandler_(event);
    }
}

}  // namespace eng
