/*
 * Draws a line of text on a dark band over a finished frame. The constructor makes one label and
 * holds it until the destructor releases it; over() copies the frame, then adds the band and after
 * it the text, so that the text lies on the band. Without a label the copy goes back unchanged.
 */
#include "engine/session/playback_overlay.h"

#include "engine/ui/text_label.h"

namespace eng {

namespace {

// In world units: readable at the half-size window the desktop opens by default.
constexpr float FONT_SIZE = 34;
constexpr float MARGIN = 12;
constexpr Color4B BAND{0, 0, 0, 170};

}  // namespace

PlaybackOverlay::PlaybackOverlay() {
    label_ = TextLabel::create("", "", FONT_SIZE);
    if (label_) {
        label_->retain();
        label_->setAnchorPoint(Vec2(0, 1));
        label_->setTextColor(Color4B{255, 255, 255, 255});
    }
}

PlaybackOverlay::~PlaybackOverlay() {
    if (label_) {
        label_->release();
    }
}

const DrawList& PlaybackOverlay::over(const DrawList& frame, const View& view,
                                      const std::string& text) {
    combined_ = frame;
    if (!label_) {
        return combined_;
    }
    const Size visible = view.visibleSize();
    label_->setString(text);
    label_->setPosition(view.visibleOrigin().x + 2 * MARGIN,
                        view.visibleOrigin().y + visible.height - 2 * MARGIN);
    const Size size = label_->textSize();
    // The text's top lies two MARGINs below the visible top and the band's one, which pads the
    // text by 12 on each side: with origin 0, height 600 and a text 40 high, the text spans 536 to
    // 576 and the band 524 to 588.
    const Rect band(view.visibleOrigin().x + MARGIN,
                    view.visibleOrigin().y + visible.height - 3 * MARGIN - size.height,
                    size.width + 2 * MARGIN, size.height + 2 * MARGIN);
    combined_.add(quadForRect(AffineTransform::identity(), band, nullptr, Rect(0, 0, 1, 1), BAND));
    label_->visit(combined_, AffineTransform::identity());
    return combined_;
}

}  // namespace eng
