/*
 * Keeps a text's measured size and up to two textures, each stamped with the backend generation it
 * was made under. Setters zero the stamp of what they make stale; textSize() then measures again
 * when asked, and draw() rasterizes again before adding its quads. Both share textRect(), which
 * places the measured size inside the box and gives the rasterizer the size to cover.
 */
#include "engine/ui/text_label.h"

#include <cmath>

#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/ui/text_backend_generation.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/text_rasterizer.h"
#include "engine/ui/widget_image.h"

namespace eng {

bool TextLabel::init() {
    return Widget::init();
}

bool TextLabel::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!init()) {
        return false;
    }
    text_ = text;
    fontName_ = fontName;
    setFontSize(fontSize);
    // Needed even after setFontSize(), which returns early for a refused size or for one equal to
    // the default already held.
    textChanged();
    return true;
}

namespace {

void replaceTexture(Texture*& kept, Texture* fresh) {
    if (kept) {
        kept->release();
    }
    kept = fresh;
    if (kept) {
        kept->retain();
    }
}

// Turning NaN into 0 also keeps the setters' comparisons working: NaN differs from itself, so it
// would force new textures on every call.
float validWidth(float units) {
    return std::isfinite(units) && units > 0 ? units : 0;
}

Rect grown(Rect rect, float by) {
    return Rect(rect.origin.x - by, rect.origin.y - by, rect.size.width + 2 * by,
                rect.size.height + 2 * by);
}

}  // namespace

TextLabel::~TextLabel() {
    replaceTexture(texture_, nullptr);
    replaceTexture(outlineTexture_, nullptr);
}

void TextLabel::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        textChanged();
    }
}

void TextLabel::setFontName(const std::string& fontName) {
    if (fontName != fontName_) {
        fontName_ = fontName;
        textChanged();
    }
}

void TextLabel::setFontSize(float size) {
    // Written as a negation so that NaN, which fails the comparison, is refused too.
    if (!(size > 0)) {
        logf("text label \"%s\": font size %g ignored", name().c_str(), double(size));
        return;
    }
    if (size != fontSize_) {
        fontSize_ = size;
        textChanged();
    }
}

void TextLabel::setTextColor(Color4B color) {
    textColor_ = color;
}

void TextLabel::setWeight(float units) {
    units = validWidth(units);
    if (units != weight_) {
        weight_ = units;
        textureGeneration_ = 0;
    }
}

void TextLabel::setOutline(Color4B color, float width) {
    width = validWidth(width);
    outlineColor_ = color;
    // The textures are white and get their colour in draw(), so a new colour alone needs no
    // rasterizing.
    if (width != outlineWidth_) {
        outlineWidth_ = width;
        textureGeneration_ = 0;
    }
}

void TextLabel::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != hAlignment_) {
        hAlignment_ = alignment;
        textureGeneration_ = 0;
    }
}

void TextLabel::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
}

void TextLabel::setDimensions(Size size) {
    if (size.width <= 0 && size.height <= 0) {
        setSizeFromContent(true);
    } else {
        setContentSize(size);
    }
}

Size TextLabel::textSize() const {
    const std::uint64_t generation = textBackendGeneration();
    if (measuredGeneration_ != generation) {
        measured_ = measureText(text_, fontName_, fontSize_);
        measuredGeneration_ = generation;
    }
    return measured_;
}

Rect TextLabel::textRect() const {
    Size box = contentSize();
    Size text = textSize();
    float x = 0;
    if (hAlignment_ == TEXT_ALIGN_CENTER) {
        x = (box.width - text.width) / 2;
    } else if (hAlignment_ == TEXT_ALIGN_RIGHT) {
        x = box.width - text.width;
    }
    // y grows upwards, so the top is the larger y. In a 100 × 50 box, a 60 × 20 text starts at y
    // 30 when at the top, and at (20, 15) when centred both ways.
    float y = box.height - text.height;
    if (vAlignment_ == TEXT_VALIGN_CENTER) {
        y = (box.height - text.height) / 2;
    } else if (vAlignment_ == TEXT_VALIGN_BOTTOM) {
        y = 0;
    }
    return Rect(x, y, text.width, text.height);
}

Texture* TextLabel::rasterizeWith(float spread) const {
    return rasterizeText({text_, fontName_, fontSize_, textRect().size, hAlignment_, spread});
}

void TextLabel::draw(DrawList& list, const AffineTransform& toWorld) {
    if (text_.empty() || !hasTextRasterizer()) {
        return;
    }
    Rect rect = textRect();
    const std::uint64_t generation = textBackendGeneration();
    if (textureGeneration_ != generation) {
        // Stamped before rasterizing, so that a null result is not tried again on every frame.
        textureGeneration_ = generation;
        replaceTexture(texture_, rasterizeWith(weight_));
        // With weight 1 and outline 2 the spread is 3, and the quad below is grown by the same 3,
        // which keeps the glyphs at their scale.
        replaceTexture(outlineTexture_,
                       outlineWidth_ > 0 ? rasterizeWith(weight_ + outlineWidth_) : nullptr);
    }
    Color4B shown = displayedColor4B(*this);
    Color4B color = {
        static_cast<unsigned char>(shown.r * textColor_.r / 255),
        static_cast<unsigned char>(shown.g * textColor_.g / 255),
        static_cast<unsigned char>(shown.b * textColor_.b / 255),
        static_cast<unsigned char>(shown.a * textColor_.a / 255),
    };
    if (!texture_ || color.a == 0 || rect.size.width == 0 || rect.size.height == 0) {
        return;
    }
    if (outlineTexture_) {
        Color4B outline = outlineColor_;
        // color.a already holds the node's opacity and the text colour's alpha, so the band fades
        // with the text.
        outline.a = static_cast<unsigned char>(color.a * outlineColor_.a / 255);
        list.add(quadForRect(toWorld, grown(rect, weight_ + outlineWidth_), outlineTexture_,
                             Rect(0, 0, 1, 1), outline));
    }
    list.add(quadForRect(toWorld, grown(rect, weight_), texture_, Rect(0, 0, 1, 1), color));
}

void TextLabel::textChanged() {
    // The stamp is cleared before the size update, so that a naturalSize() call made there
    // measures the new text.
    measuredGeneration_ = 0;
    textureGeneration_ = 0;
    updateSizeFromContent();
}

}  // namespace eng
