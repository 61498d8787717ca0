// The root of a tree built from a layout file. It keeps the edge rules its file gave to nodes
// of the tree, so that the tree can be laid out again for another size later.
#pragma once

#include <map>
#include <string>

#include "engine/layout/edge_layout.h"
#include "engine/scene/node.h"

namespace eng {

class LayoutRoot : public Node {
  public:
    static LayoutRoot* create(std::string path) {
        return createObject<LayoutRoot>(std::move(path));
    }
    bool init(std::string path);
    ~LayoutRoot() override;

    // The file the tree was built from.
    const std::string& path() const { return path_; }

    // The rule is kept for `node`, which is retained with it: a rule never outlives its node,
    // and no later node can take over a dead node's rule.
    void setEdgeRule(Node* node, const EdgeLayout& rule);
    // Null when the file gave `node` no rule.
    const EdgeLayout* edgeRule(const Node* node) const;

  private:
    std::string path_;
    std::map<const Node*, EdgeLayout> rules_;
};

}  // namespace eng
