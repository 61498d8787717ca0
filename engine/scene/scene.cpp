// A scene takes the visible area's size when it is made.
#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace eng {

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::shared().view().visibleSize());
    return true;
}

}  // namespace eng
