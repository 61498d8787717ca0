// The start block of a recording: what a replay must rebuild before the first frame, since the
// session's outcome depends on it as much as on the input.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

struct RecordingStart {
    // The build that recorded; a replay refuses any other.
    std::string version;
    // Which app on what, for the reader (one line of free text).
    std::string platform;
    // The first scene: "loading" (the real start-up) or "game".
    std::string startScene = "loading";
    // The view's frame size in pixels: it decides the fit, and so where everything lies.
    Size view;
    // The shared random engine's seed, set just before start-up.
    std::uint32_t seed = 0;
    // The data directory's files at start, by name; a file that was missing is left out.
    std::vector<std::pair<std::string, std::string>> files;
};

}  // namespace eng
