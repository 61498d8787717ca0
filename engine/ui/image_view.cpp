/*
 * Draws one picture over the widget's whole content box, tinted with its displayed colour; loading
 * another picture also refreshes the size taken from it.
 */
#include "engine/ui/image_view.h"

namespace eng {

bool ImageView::init() {
    return Widget::init();
}

bool ImageView::init(const std::string& name) {
    if (!init()) {
        return false;
    }
    loadTexture(name);
    return true;
}

void ImageView::loadTexture(const std::string& name) {
    image_.load(name);
    updateSizeFromContent();
}

void ImageView::draw(DrawList& list, const AffineTransform& toWorld) {
    Size size = contentSize();
    image_.draw(list, toWorld, Rect(0, 0, size.width, size.height), displayedColor4B(*this));
}

}  // namespace eng
