// The size the desktop window opens at.
#pragma once

#include "engine/core/geometry.h"

namespace eng {

// `wanted` scaled down, keeping its shape, until it fits in 90 % of the screen's usable area
// (the rest is left for the title bar and the panels); never scaled up. A screen without area
// (unknown) leaves `wanted` as it is. Rounded to whole points, at least one.
Size initialWindowSize(Size wanted, Size usable);

}  // namespace eng
