// How big a piece of text is on screen. A backend with real fonts installs its own measurer;
// without one, a deterministic estimate keeps layouts and tests stable in headless runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace eng {

// The size of `text` (lines separated by '\n') in the given font, in design units.
using TextMeasurer =
    std::function<Size(std::string_view text, const std::string& fontName, float fontSize)>;

// An empty measurer puts the estimate back.
void setTextMeasurer(TextMeasurer measurer);
Size measureText(std::string_view text, const std::string& fontName, float fontSize);

// The headless estimate: 0.6 × size for each ASCII character and 1.0 × size for each wider one
// across; TEXT_LINE_HEIGHT_FACTOR × size for each line down. Empty text measures (0, 0).
inline constexpr float TEXT_LINE_HEIGHT_FACTOR = 1.2f;
Size estimateTextSize(std::string_view text, float fontSize);

}  // namespace eng
