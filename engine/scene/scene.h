// The root of a screen's tree, as big as the view's visible area when it is made.
#pragma once

#include "engine/scene/node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create() { return createObject<Scene>(); }
    bool init() override;
};

}  // namespace eng
