// A line or a few lines of UTF-8 text in a system font. Its size follows the measured text unless
// a box is set; the text is aligned inside the box and not wrapped. The text is kept as given,
// so the runner's dump and tests read what the player sees.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/text_alignment.h"
#include "engine/ui/widget.h"

namespace eng {

class Texture;

class TextLabel : public Widget {
  public:
    static constexpr float DEFAULT_FONT_SIZE = 24;

    static TextLabel* create() { return createObject<TextLabel>(); }
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize) {
        return createObject<TextLabel>(text, fontName, fontSize);
    }
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);
    ~TextLabel() override;

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& fontName);
    float fontSize() const { return fontSize_; }
    // A size that is not positive is logged and ignored.
    void setFontSize(float size);
    // Multiplies the node's displayed colour and opacity.
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B color);
    TextHAlignment horizontalAlignment() const { return hAlignment_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment verticalAlignment() const { return vAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    // Thickens every stroke by `units` on each side. The measured size, and so the layout, stay
    // as they are: the thicker glyphs reach past the box. A negative or non-finite value is 0.
    float weight() const { return weight_; }
    void setWeight(float units);
    // A band of `width` units in `color` around the (thickened) glyphs, drawn under them, so
    // that the text stays readable over any backdrop; it fades with the label's opacity but is
    // not tinted by its colour. A width of 0 draws none.
    Color4B outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutline(Color4B color, float width);
    // A fixed box; (0, 0) goes back to the measured size. The same as setContentSize.
    void setDimensions(Size size);

    // The measured size of the text, measured again only after a change of the text, its font
    // or its size, or of the text backend.
    Size textSize() const;
    // Where the text sits in the label's own space.
    Rect textRect() const;

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  protected:
    Size naturalSize() const override { return textSize(); }

  private:
    void textChanged();
    Texture* rasterizeWith(float spread) const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = DEFAULT_FONT_SIZE;
    Color4B textColor_;
    TextHAlignment hAlignment_ = TEXT_ALIGN_LEFT;
    TextVAlignment vAlignment_ = TEXT_VALIGN_TOP;
    float weight_ = 0;
    Color4B outlineColor_ = {0, 0, 0, 255};
    float outlineWidth_ = 0;
    // Each kept with the text backend generation it was made under; 0 means "make it again".
    mutable Size measured_;
    mutable std::uint64_t measuredGeneration_ = 0;
    // Made on the first draw after a change, by the installed rasterizer.
    Texture* texture_ = nullptr;
    Texture* outlineTexture_ = nullptr;
    std::uint64_t textureGeneration_ = 0;
};

}  // namespace eng
