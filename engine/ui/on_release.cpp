/*
 * Finds a node by name and, if it is a Button, gives it a click listener that owns the action and
 * runs it.
 */
#include "engine/ui/on_release.h"

#include <utility>

#include "engine/scene/find_node.h"
#include "engine/ui/button.h"

namespace eng {

bool onRelease(Node* root, std::string_view name, std::function<void()> action) {
    auto* button = dynamic_cast<Button*>(findNode(root, name));
    if (!button) {
        return false;
    }
    button->addClickListener([action = std::move(action)](Button*) { action(); });
    return true;
}

}  // namespace eng
