// The game screen's popups as one list, which the keys, the runner's dump and the bot read: a
// new popup is its own file, its key table, a member of the screen and a line in
// GameScene::popupsOf.
#pragma once

#include <string_view>

#include "shell/popup_keys.h"

namespace eng {
class Node;
}  // namespace eng

struct ScreenPopup {
    // As the runner's dump names it.
    std::string_view name;
    // Null while the popup is not built or not on screen.
    eng::Node* node = nullptr;
    const PopupKeys* keys = nullptr;
    // Of two popups shown at once, the keys go to the one of the higher rank.
    int keyRank = 0;
};

// In the running tree and visible.
bool isOnScreen(const eng::Node* popup);
