#include "engine/layout/lay_out.h"

#include <vector>

#include "engine/layout/layout_root.h"

namespace eng {

namespace {

// A node's rule lives with the root of the file that built it: the nearest layout root above it
// that knows the node (an embedded file's root is itself placed by the outer file's rule).
const EdgeLayout* findEdgeRule(const Node* node) {
    for (const Node* above = node->parent(); above; above = above->parent()) {
        if (const auto* root = dynamic_cast<const LayoutRoot*>(above)) {
            if (const EdgeLayout* rule = root->edgeRule(node)) {
                return rule;
            }
        }
    }
    return nullptr;
}

void placeChildren(Node* parent) {
    Size size = parent->contentSize();
    // A copy: a widget may rebuild its own parts when its size changes.
    std::vector<Node*> children = parent->children();
    for (Node* child : children) {
        if (const EdgeLayout* rule = findEdgeRule(child)) {
            EdgeBox box{child->position(), child->contentSize()};
            EdgeBox placed = placeAgainstEdges(*rule, size, box, child->anchorPoint(),
                                               Vec2(child->scaleX(), child->scaleY()));
            if (placed.size != box.size) {
                child->setContentSize(placed.size);
            }
            child->setPosition(placed.position);
        }
        placeChildren(child);
    }
}

}  // namespace

void layOut(Node* root, Size size) {
    if (!root) {
        return;
    }
    root->setContentSize(size);
    placeChildren(root);
}

}  // namespace eng
