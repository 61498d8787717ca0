/*
 * Turns a key into touches: worldCentre gives the point in world space, and tapAt sends a press
 * and its release there.
 */
#include "shell/key_touch.h"

#include "engine/input/touch_dispatcher.h"
#include "engine/scene/node.h"

eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size size = node->contentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

void tapAt(eng::Vec2 world) {
    eng::TouchDispatcher& touches = eng::TouchDispatcher::shared();
    touches.touchBegan(KEY_TAP_ID, world);
    touches.touchEnded(KEY_TAP_ID, world);
}
