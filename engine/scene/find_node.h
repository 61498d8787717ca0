// The name search every layout lookup goes through: layouts name their widgets, and the game finds
// them by those names rather than by the paths a layout edit would change.
#pragma once

#include <string_view>

namespace eng {

class Node;

// The first node named `name` below `root`: root's children first, then each child's subtree in
// child order. Null for a null root or when no node carries the name.
Node* findNode(Node* root, std::string_view name);

}  // namespace eng
