/*
 * Translates between keys and their names by searching one shared table in both directions.
 */
#include "engine/input/key.h"

#include <array>
#include <utility>

namespace eng {

namespace {

// A new key needs a row here and a larger size; a size raised without a row leaves an entry
// pairing KEY_1 with an empty name.
constexpr std::array<std::pair<Key, std::string_view>, 14> KEY_NAMES{{
    {KEY_1, "1"},
    {KEY_2, "2"},
    {KEY_3, "3"},
    {KEY_TAB, "Tab"},
    {KEY_SHIFT_TAB, "Shift+Tab"},
    {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"},
    {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},
    {KEY_ENTER, "Enter"},
    {KEY_SPACE, "Space"},
    {KEY_ESCAPE, "Escape"},
    {KEY_R, "R"},
    {KEY_P, "P"},
}};

}  // namespace

std::string_view keyName(Key key) {
    for (const auto& [k, name] : KEY_NAMES) {
        if (k == key) {
            return name;
        }
    }
    // No row holds "?", so this text does not turn back into a key.
    return "?";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& [key, keyText] : KEY_NAMES) {
        if (keyText == name) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace eng
