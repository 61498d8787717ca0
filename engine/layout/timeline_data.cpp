/*
 * Describes the track properties in one table and samples a track at a fractional frame by
 * blending the two keyframes around it. Sampling relies on keyframes sorted by ascending frame.
 */
#include "engine/layout/timeline_data.h"

#include <algorithm>

namespace eng {

namespace {

struct NamedProperty {
    std::string_view name;
    TrackProperty property;
    int width;
};

constexpr NamedProperty PROPERTIES[] = {
    {"position", TRACK_POSITION, 2}, {"scale", TRACK_SCALE, 2},     {"rotation", TRACK_ROTATION, 1},
    {"opacity", TRACK_OPACITY, 1},   {"visible", TRACK_VISIBLE, 1}, {"color", TRACK_COLOR, 3},
};

const NamedProperty& describe(TrackProperty property) {
    for (const NamedProperty& named : PROPERTIES) {
        if (named.property == property) {
            return named;
        }
    }
    // Reached only by a value that is not in the table; the position entry keeps the returned
    // reference valid.
    return PROPERTIES[0];
}

}  // namespace

std::optional<TrackProperty> trackPropertyFromName(std::string_view name) {
    for (const NamedProperty& named : PROPERTIES) {
        if (named.name == name) {
            return named.property;
        }
    }
    return std::nullopt;
}

const char* trackPropertyName(TrackProperty property) {
    // The names view string literals, so data() is null-terminated.
    return describe(property).name.data();
}

int trackPropertyWidth(TrackProperty property) {
    return describe(property).width;
}

TrackValue Track::valueAt(double frame) const {
    if (keyframes.empty()) {
        return {0, 0, 0};
    }
    if (frame <= keyframes.front().frame) {
        return keyframes.front().value;
    }
    // The last keyframe at or before the frame; keyframes sharing a frame resolve to the later.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                 [](double f, const Keyframe& k) { return f < k.frame; });
    if (next == keyframes.end()) {
        return keyframes.back().value;
    }
    // The early return above guarantees a keyframe before next, and from.frame <= frame < to.frame
    // keeps the division below from hitting zero.
    const Keyframe& from = *(next - 1);
    const Keyframe& to = *next;
    // Visibility is on or off, so its keyframes' own easing is ignored.
    Easing easing = property == TRACK_VISIBLE ? EASING_CONSTANT : from.easing;
    float t = float((frame - from.frame) / (to.frame - from.frame));
    float share = applyEasing(easing, t);
    TrackValue value = from.value;
    for (int i = 0; i < 3; ++i) {
        // Between values 20 and 60, a share of 0.25 gives 30. Components beyond the property's
        // width are blended too, but applyValue does not read them.
        value[i] += (to.value[i] - from.value[i]) * share;
    }
    return value;
}

}  // namespace eng
