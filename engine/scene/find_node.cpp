/*
 * Recursive search that checks a node's direct children before descending, so a deep match under
 * the first child beats a shallower one under the second.
 */
#include "engine/scene/find_node.h"

#include "engine/scene/node.h"

namespace eng {

Node* findNode(Node* root, std::string_view name) {
    if (!root) {
        return nullptr;
    }
    for (Node* child : root->children()) {
        if (child->name() == name) {
            return child;
        }
    }
    for (Node* child : root->children()) {
        if (Node* found = findNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace eng
