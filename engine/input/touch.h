// One finger on the screen, from the moment it goes down until it lifts. Locations are world
// coordinates in design units, y up.
#pragma once

#include "engine/core/geometry.h"

namespace eng {

class Touch {
  public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    // Where the previous event of this touch was; the start location for the first one.
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    // The movement since the previous event.
    Vec2 delta() const { return location_ - previous_; }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
