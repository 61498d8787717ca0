#include "engine/backend/web/web_keyboard.h"

#include <emscripten/emscripten.h>

#include <optional>

#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/ui/text_input_router.h"

// web_keyboard.js
extern "C" {
void tavolinKeyboardOpen(float left, float top, float width, float height, float frameWidth,
                         float frameHeight);
void tavolinKeyboardClose();
void tavolinKeysListen();
}

// Called by web_keyboard.js from the field's events, between frames on the main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebKeyboardText(const char* utf8) {
    eng::InputFeed::shared().insertText(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebKeyboardBackspace() {
    eng::InputFeed::shared().deleteBackward();
}

// A key by its name (keyName); 1 when the game used it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavolinWebKey(const char* name) {
    const std::optional<eng::Key> key = eng::keyFromName(name);
    return key && eng::InputFeed::shared().keyPressed(*key) ? 1 : 0;
}

namespace eng {

WebKeyboard::~WebKeyboard() {
    uninstall();
}

void WebKeyboard::install() {
    TextInputRouter::shared().setKeyboardHook([](bool open, Rect worldRect) {
        if (!open) {
            tavolinKeyboardClose();
            return;
        }
        const View& view = Director::shared().view();
        // World y grows upwards and frame y downwards: the rectangle's top-left corner in the
        // frame comes from its top edge in the world.
        const Vec2 topLeft = view.worldToFrame(Vec2(worldRect.minX(), worldRect.maxY()));
        const Vec2 bottomRight = view.worldToFrame(Vec2(worldRect.maxX(), worldRect.minY()));
        const Size frame = view.frameSize();
        tavolinKeyboardOpen(topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                            bottomRight.y - topLeft.y, frame.width, frame.height);
    });
    tavolinKeysListen();
    installed_ = true;
}

void WebKeyboard::uninstall() {
    if (installed_) {
        TextInputRouter::shared().setKeyboardHook(nullptr);
        installed_ = false;
    }
}

}  // namespace eng
