// Wiring a layout's button by name: what the button does when a touch that began on it is
// released over it.
#pragma once

#include <functional>
#include <string_view>

namespace eng {

class Node;

// Finds the button named `name` below `root` and runs `action` on each release over it. False,
// wiring nothing, when no button carries the name; the caller decides whether that is worth a log
// line.
bool onRelease(Node* root, std::string_view name, std::function<void()> action);

}  // namespace eng
