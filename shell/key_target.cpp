#include "shell/key_target.h"

#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/ui/text_input_router.h"

void routeKeysToRunningScene() {
    // The scene is looked up at each key: scenes come and go, the handler stays.
    eng::InputFeed::shared().setKeyHandler([](eng::Key key) {
        auto* target = dynamic_cast<KeyTarget*>(eng::Director::shared().runningScene());
        return target && target->onKey(key);
    });
    eng::TextInputRouter::shared().setUnclaimedTextHandler([](std::string_view text) {
        auto* target = dynamic_cast<KeyTarget*>(eng::Director::shared().runningScene());
        return target && target->onUnclaimedText(text);
    });
}
