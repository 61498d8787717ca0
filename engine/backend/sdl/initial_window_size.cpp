/*
 * The tighter of the two fits, capped at 1, scales both sides: 492x844 on a 1366x768 screen gives
 * 403x691.
 */
#include "engine/backend/sdl/initial_window_size.h"

#include <algorithm>
#include <cmath>

namespace eng {

Size initialWindowSize(Size wanted, Size usable) {
    float scale = 1;
    if (usable.width > 0 && usable.height > 0) {
        scale = std::min(
            {1.0f, 0.9f * usable.width / wanted.width, 0.9f * usable.height / wanted.height});
    }
    return Size(std::max(1.0f, std::round(wanted.width * scale)),
                std::max(1.0f, std::round(wanted.height * scale)));
}

}  // namespace eng
