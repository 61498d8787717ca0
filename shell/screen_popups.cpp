/*
 * Tells whether a popup can be seen; null counts as off screen.
 */
#include "shell/screen_popups.h"

#include "engine/scene/node.h"

bool isOnScreen(const eng::Node* popup) {
    return popup && popup->isRunning() && popup->isVisible();
}
