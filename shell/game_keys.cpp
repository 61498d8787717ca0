/*
 * Routes each key to the on-screen popup of the highest rank, or to board play when none is shown.
 */
#include "shell/game_keys.h"

#include "shell/game_scene.h"

namespace {

// The shown popup of the highest key rank, or none.
ScreenPopup openPopup(const GameScene& scene) {
    ScreenPopup open;
    for (const ScreenPopup& popup : GameScene::popupsOf(&scene)) {
        // The first shown popup is taken whatever its rank; with result (2) and name (3) both
        // shown, name wins.
        if (isOnScreen(popup.node) && (!open.node || popup.keyRank > open.keyRank)) {
            open = popup;
        }
    }
    return open;
}

}  // namespace

bool GameKeys::onKey(GameScene& scene, eng::Key key) {
    const ScreenPopup open = openPopup(scene);
    if (!open.node) {
        popup_.close();
        return play_.onKey(scene, key);
    }
    return popup_.onKey(open.node, *open.keys, key);
}

bool GameKeys::onUnclaimedText(GameScene& scene, std::string_view text) {
    const ScreenPopup open = openPopup(scene);
    // With no popup open this is false before the null keys are dereferenced; board play gets no
    // text.
    return open.node && popup_.onUnclaimedText(open.node, *open.keys, text);
}
