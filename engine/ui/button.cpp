/*
 * Draws one of three pictures according to the widget's state and carries an optional title label.
 * The normal picture alone decides the natural size; whichever picture is current is drawn into
 * the same rectangle. Clicks are the widget's touch events filtered down to ENDED. The title
 * setters go through ensureTitle(), which makes the label on first need, and onSizeChanged() keeps
 * it centred.
 */
#include "engine/ui/button.h"

#include "engine/ui/text_label.h"

namespace eng {

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& name) {
    normal_.load(name);
    updateSizeFromContent();
}

void Button::loadTexturePressed(const std::string& name) {
    pressed_.load(name);
}

void Button::loadTextureDisabled(const std::string& name) {
    disabled_.load(name);
}

Button::~Button() {
    // Balances the retain() in ensureTitle().
    if (title_) {
        title_->release();
    }
}

const WidgetImage& Button::currentImage() const {
    // Disabled is tested first, so its picture wins over the pressed one when both states apply.
    if (!isEnabled() && !disabled_.isEmpty()) {
        return disabled_;
    }
    if (isHighlighted() && !pressed_.isEmpty()) {
        return pressed_;
    }
    return normal_;
}

void Button::addClickListener(std::function<void(Button*)> callback) {
    addTouchEventListener([callback = std::move(callback)](Widget* widget, TouchEventType type) {
        if (type == TOUCH_EVENT_ENDED && callback) {
            callback(static_cast<Button*>(widget));
        }
    });
}

void Button::setTitleText(const std::string& text) {
    ensureTitle()->setString(text);
}

std::string Button::titleText() const {
    // Reading the title does not create the label.
    return title_ ? title_->string() : std::string();
}

void Button::setTitleFontName(const std::string& fontName) {
    ensureTitle()->setFontName(fontName);
}

void Button::setTitleFontSize(float size) {
    ensureTitle()->setFontSize(size);
}

void Button::setTitleColor(Color3B color) {
    ensureTitle()->setTextColor({color.r, color.g, color.b, 255});
}

void Button::draw(DrawList& list, const AffineTransform& toWorld) {
    Size size = contentSize();
    Rect rect(0, 0, size.width, size.height);
    if (isHighlighted() && pressedZoom_ != 0) {
        // Half of the growth goes to each side, so the centre stays put: at 100 by 40 with a zoom
        // of 0.1, the rectangle starts at (-5, -2) and measures 110 by 44. Only the picture grows;
        // the content size and the title are not touched.
        float grow = pressedZoom_ / 2;
        rect = Rect(-size.width * grow, -size.height * grow, size.width * (1 + pressedZoom_),
                    size.height * (1 + pressedZoom_));
    }
    currentImage().draw(list, toWorld, rect, displayedColor4B(*this));
}

void Button::onSizeChanged() {
    // The size can change before any title exists.
    if (title_) {
        Size size = contentSize();
        title_->setPosition(size.width / 2, size.height / 2);
    }
}

TextLabel* Button::ensureTitle() {
    if (!title_) {
        title_ = TextLabel::create();
        title_->setHorizontalAlignment(TEXT_ALIGN_CENTER);
        title_->setVerticalAlignment(TEXT_VALIGN_CENTER);
        // Kept even if someone removes it from the tree, so the pointer stays good.
        title_->retain();
        addChild(title_, 1);
        // Centres the new label now, since the button's size may not change again to trigger it.
        onSizeChanged();
    }
    return title_;
}

}  // namespace eng
