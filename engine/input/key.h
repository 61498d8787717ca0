// The keys the game can be played with. Backends map their own key codes to these; the runner
// and recordings name them with keyName.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum Key {
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_TAB,
    KEY_SHIFT_TAB,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_ENTER,
    KEY_SPACE,
    KEY_ESCAPE,
    KEY_R,
    KEY_P
};

// "1", "2", "3", "Tab", "Shift+Tab", "Left", "Right", "Up", "Down", "Enter", "Space", "Escape",
// "R", "P".
std::string_view keyName(Key key);
// The key of a name keyName gives; nothing for any other text.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace eng
