// Receives single touches for the node it is attached to (node->addListener). A touch is
// offered to onBegan; only a listener whose onBegan returns true (it claims the touch) hears
// that touch move, end or be cancelled.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace eng {

using TouchBeganCallback = std::function<bool(Touch&)>;
using TouchCallback = std::function<void(Touch&)>;

class TouchListener : public Ref {
  public:
    static TouchListener* create() { return createObject<TouchListener>(); }
    bool init() { return true; }

    // Without an onBegan the listener never claims a touch.
    TouchBeganCallback onBegan;
    TouchCallback onMoved;
    TouchCallback onEnded;
    TouchCallback onCancelled;

    // A swallowing listener that claims a touch hides it from every listener behind it.
    bool isSwallowTouches() const { return swallowTouches_; }
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    // A disabled listener is offered no new touches; touches it already claimed still reach it.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    bool swallowTouches_ = false;
    bool enabled_ = true;
};

}  // namespace eng
