/*
 * Draws a picture cut to a share of its width, kept as a percentage and passed to the image as a
 * fraction, so 25 becomes 0.25.
 */
#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool LoadingBar::init() {
    return Widget::init();
}

bool LoadingBar::init(const std::string& name, float percent) {
    if (!init()) {
        return false;
    }
    loadTexture(name);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& name) {
    image_.load(name);
    updateSizeFromContent();
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first because std::clamp would let it through: its comparisons with both
    // limits are false.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(DrawList& list, const AffineTransform& toWorld) {
    Size size = contentSize();
    image_.draw(list, toWorld, Rect(0, 0, size.width, size.height), displayedColor4B(*this),
                percent_ / 100);
}

}  // namespace eng
