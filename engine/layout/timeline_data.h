// What a layout file's timeline holds: named animations as frame ranges and keyframed tracks,
// each animating one property of one node. Plain data, evaluated without any node.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/easing.h"

namespace eng {

// Timelines count time in frames of 1/60 s whatever the display rate.
inline constexpr double TIMELINE_FRAMES_PER_SECOND = 60.0;

enum TrackProperty {
    TRACK_POSITION,  // x, y
    TRACK_SCALE,     // x, y
    TRACK_ROTATION,  // degrees
    TRACK_OPACITY,   // 0 to 255
    TRACK_VISIBLE,   // 0 or 1, a step
    TRACK_COLOR,     // r, g, b, each 0 to 255
};

// The layout files' property names: "position", "scale", "rotation", "opacity", "visible",
// "color".
std::optional<TrackProperty> trackPropertyFromName(std::string_view name);
const char* trackPropertyName(TrackProperty property);
// How many of a TrackValue's numbers the property uses.
int trackPropertyWidth(TrackProperty property);

// Up to three numbers; a property uses the first trackPropertyWidth of them.
using TrackValue = std::array<float, 3>;

struct Keyframe {
    int frame = 0;
    TrackValue value = {0, 0, 0};
    // The curve from this keyframe to the next one.
    Easing easing = EASING_LINEAR;
};

struct Track {
    // A node name, or names joined by "/" (each found below the one before); empty for the
    // node the timeline runs on.
    std::string target;
    TrackProperty property = TRACK_POSITION;
    // Sorted by frame; never empty in a track read from a file.
    std::vector<Keyframe> keyframes;

    // The value at a possibly fractional frame: the first keyframe's value before it, the last
    // one's after it, and between two keyframes the earlier one's easing. Visibility steps.
    TrackValue valueAt(double frame) const;
};

// An inclusive range of frames.
struct FrameRange {
    int start = 0;
    int end = 0;
    bool operator==(const FrameRange&) const = default;
};

struct TimelineData {
    // Number of frames; they are numbered 0 to duration - 1.
    int duration = 0;
    std::map<std::string, FrameRange> animations;
    std::vector<Track> tracks;

    int lastFrame() const { return duration > 0 ? duration - 1 : 0; }
};

}  // namespace eng
