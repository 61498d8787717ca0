/*
 * Stores one edge rule per node pointer and holds one reference on each key until destruction.
 */
#include "engine/layout/layout_root.h"

namespace eng {

bool LayoutRoot::init(std::string path) {
    path_ = std::move(path);
    return Node::init();
}

LayoutRoot::~LayoutRoot() {
    for (auto& [node, rule] : rules_) {
        const_cast<Node*>(node)->release();
    }
}

void LayoutRoot::setEdgeRule(Node* node, const EdgeLayout& rule) {
    // Replacing a rule retains nothing more, which matches the single release per entry in the
    // destructor.
    auto [entry, added] = rules_.insert_or_assign(node, rule);
    if (added) {
        node->retain();
    }
}

const EdgeLayout* LayoutRoot::edgeRule(const Node* node) const {
    auto found = rules_.find(node);
    return found == rules_.end() ? nullptr : &found->second;
}

}  // namespace eng
