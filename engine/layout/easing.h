// The easing curves a timeline keyframe can use towards the next keyframe.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum Easing {
    EASING_LINEAR,
    EASING_IN,
    EASING_OUT,
    EASING_IN_OUT,
    EASING_CUBIC_OUT,
    // Holds the keyframe's value until the next keyframe, then jumps.
    EASING_CONSTANT,
};

// Maps progress t in [0, 1] between two keyframes to the share of the change applied.
float applyEasing(Easing easing, float t);

// The layout files' names: "linear", "easeIn", "easeOut", "easeInOut", "cubicOut", "constant".
std::optional<Easing> easingFromName(std::string_view name);

}  // namespace eng
