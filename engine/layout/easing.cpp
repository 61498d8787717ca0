/*
 * Evaluates easing curves as plain polynomials of progress and looks curves up by name for the
 * layout reader.
 */
#include "engine/layout/easing.h"

namespace eng {

float applyEasing(Easing easing, float t) {
    switch (easing) {
        case EASING_LINEAR:
            return t;
        case EASING_IN:
            return t * t;
        case EASING_OUT:
            return t * (2 - t);
        case EASING_IN_OUT:
            // Two parabolas that meet at t = 0.5, where both give 0.5: t = 0.25 gives 0.125 and t
            // = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case EASING_CUBIC_OUT: {
            float rest = 1 - t;
            return 1 - rest * rest * rest;
        }
        case EASING_CONSTANT:
            // Stays 0 even at t = 1, so the caller makes the jump by moving on to the next
            // keyframe.
            return 0;
    }
    return t;
}

// The match is exact, including case; an unknown name gives an empty result and no log line.
std::optional<Easing> easingFromName(std::string_view name) {
    struct Named {
        std::string_view name;
        Easing easing;
    };
    static constexpr Named NAMES[] = {
        {"linear", EASING_LINEAR},    {"easeIn", EASING_IN},          {"easeOut", EASING_OUT},
        {"easeInOut", EASING_IN_OUT}, {"cubicOut", EASING_CUBIC_OUT}, {"constant", EASING_CONSTANT},
    };
    for (const Named& named : NAMES) {
        if (named.name == name) {
            return named.easing;
        }
    }
    return std::nullopt;
}

}  // namespace eng
