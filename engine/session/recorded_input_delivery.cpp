/*
 * Turns one recorded input into the matching call on the shared input feed, chosen by its kind.
 */
#include "engine/session/recorded_input_delivery.h"

#include "engine/input/input_feed.h"

namespace eng {

void deliverRecordedInput(const RecordedInput& input) {
    InputFeed& feed = InputFeed::shared();
    // Has to stay a named local: it lives until the function returns and so spans the feed call
    // below, while a bare temporary would be gone before it.
    const InputFeed::Replaying replaying;
    switch (input.kind) {
        case RecordedInput::TOUCH:
            feed.touch(input.phase, input.id, input.world);
            break;
        case RecordedInput::TEXT:
            feed.insertText(input.text);
            break;
        case RecordedInput::BACKSPACE:
            feed.deleteBackward();
            break;
        case RecordedInput::KEY:
            feed.keyPressed(input.key);
            break;
        case RecordedInput::WINDOW:
            feed.window(input.window);
            break;
    }
}

}  // namespace eng
