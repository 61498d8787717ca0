/*
 * Turns a string and a bitmap font into placed glyph rectangles and draws each as a textured quad.
 * A new text or font marks the layout stale and refreshes the widget's size, while a new alignment
 * only marks it stale. The layout itself is made when glyphs() is next called, as draw() does, so
 * several changes in a row cost one layout pass.
 */
#include "engine/ui/bitmap_label.h"

#include <string_view>

#include "engine/assets/bitmap_font_cache.h"
#include "engine/ui/widget_image.h"

namespace eng {

bool BitmapLabel::init() {
    return Widget::init();
}

bool BitmapLabel::init(const std::string& text, const std::string& fontFile) {
    if (!init()) {
        return false;
    }
    text_ = text;
    setFontFile(fontFile);
    changed();
    return true;
}

BitmapLabel::~BitmapLabel() {
    if (font_) {
        font_->release();
    }
}

void BitmapLabel::setFontFile(const std::string& fontFile) {
    setFont(fontFile.empty() ? nullptr : BitmapFontCache::shared().font(fontFile));
    // Stored after setFont(), which has just overwritten fontFile_ with the font's own path, or
    // with nothing if there is no font.
    fontFile_ = fontFile;
}

void BitmapLabel::setFont(BitmapFont* font) {
    // Retain before release: if the same font is passed again, releasing first could drop its last
    // reference.
    if (font) {
        font->retain();
    }
    if (font_) {
        font_->release();
    }
    font_ = font;
    fontFile_ = font ? font->path() : std::string();
    changed();
}

void BitmapLabel::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        changed();
    }
}

void BitmapLabel::setAlignment(TextHAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        // Alignment moves the lines but does not enter naturalSize(), so the size needs no update.
        layoutStale_ = true;
    }
}

const std::vector<LabelGlyph>& BitmapLabel::glyphs() const {
    if (layoutStale_) {
        layOut();
    }
    return glyphs_;
}

void BitmapLabel::draw(DrawList& list, const AffineTransform& toWorld) {
    Color4B color = displayedColor4B(*this);
    if (color.a == 0) {
        return;
    }
    for (const LabelGlyph& placed : glyphs()) {
        // font_ is not null here, because layOut() places no glyphs without a font.
        Texture* page = font_->texture(placed.glyph->page);
        if (!page || placed.rect.size.width == 0 || placed.rect.size.height == 0) {
            continue;
        }
        const Rect& source = placed.glyph->rect;
        float width = float(page->width());
        float height = float(page->height());
        // Pixels on the page become fractions of it: a glyph starting at x = 64 on a page 256 wide
        // gets 0.25.
        Rect uv(source.origin.x / width, source.origin.y / height, source.size.width / width,
                source.size.height / height);
        list.add(quadForRect(toWorld, placed.rect, page, uv, color));
    }
}

Size BitmapLabel::naturalSize() const {
    return font_ ? font_->measure(text_) : Size();
}

void BitmapLabel::changed() {
    layoutStale_ = true;
    updateSizeFromContent();
}

void BitmapLabel::layOut() const {
    layoutStale_ = false;
    glyphs_.clear();
    if (!font_) {
        return;
    }
    Size box = contentSize();
    std::string_view rest = text_;
    float lineTop = 0;
    // Line by line, since each line is aligned on its own width.
    while (true) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        float width = font_->measure(line).width;
        float x = 0;
        if (alignment_ == TEXT_ALIGN_CENTER) {
            x = (box.width - width) / 2;
        } else if (alignment_ == TEXT_ALIGN_RIGHT) {
            x = box.width - width;
        }
        for (const PlacedGlyph& placed : font_->layOut(line)) {
            const Rect& source = placed.glyph->rect;
            // The font measures down from the top of the line; the label's space grows upwards.
            float top = box.height - lineTop - placed.topLeft.y;
            // In a box 40 high, a first-line glyph 5 below the line's top and 20 high has its top
            // at 35 and its origin at 15.
            glyphs_.push_back({placed.glyph, Rect(x + placed.topLeft.x, top - source.size.height,
                                                  source.size.width, source.size.height)});
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
        lineTop += font_->lineHeight();
    }
}

}  // namespace eng
