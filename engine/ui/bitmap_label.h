// Text drawn with a bitmap font: one quad per glyph, cut from the font's page textures. Lines
// break at '\n' and are aligned inside the label's width; the size follows the text unless set.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/bitmap_font.h"
#include "engine/ui/text_alignment.h"
#include "engine/ui/widget.h"

namespace eng {

// A glyph as the label places it: its rectangle in the label's own space (y up) and where it
// comes from on its page.
struct LabelGlyph {
    const Glyph* glyph = nullptr;
    Rect rect;
};

class BitmapLabel : public Widget {
  public:
    static BitmapLabel* create() { return createObject<BitmapLabel>(); }
    static BitmapLabel* create(const std::string& text, const std::string& fontFile) {
        return createObject<BitmapLabel>(text, fontFile);
    }
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile);
    ~BitmapLabel() override;

    // A ".fnt" file through the font cache; a font that cannot be loaded is logged and the
    // label shows nothing, but keeps its text.
    void setFontFile(const std::string& fontFile);
    void setFont(BitmapFont* font);
    BitmapFont* font() const { return font_; }
    const std::string& fontFile() const { return fontFile_; }

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    TextHAlignment alignment() const { return alignment_; }
    void setAlignment(TextHAlignment alignment);

    // Laid out again whenever the text, the font, the alignment or the size change.
    const std::vector<LabelGlyph>& glyphs() const;

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  protected:
    Size naturalSize() const override;
    void onSizeChanged() override { layoutStale_ = true; }

  private:
    void changed();
    void layOut() const;

    std::string text_;
    std::string fontFile_;
    BitmapFont* font_ = nullptr;
    TextHAlignment alignment_ = TEXT_ALIGN_LEFT;
    mutable std::vector<LabelGlyph> glyphs_;
    mutable bool layoutStale_ = true;
};

}  // namespace eng
