// A bitmap font in the BMFont text format (".fnt"): glyph rectangles on one or more page
// images, with the metrics to lay a line of text out.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"

namespace eng {

// Lengths in font pixels, y growing downwards as in the file.
struct Glyph {
    char32_t codepoint = 0;
    // The glyph's rectangle on its page texture.
    Rect rect;
    // From the pen position on the top of the line to the glyph's top-left corner.
    Vec2 offset;
    // How far the pen moves on after the glyph.
    float advance = 0;
    int page = 0;
};

// A glyph of a laid-out text with the position of its top-left corner, measured from the
// top-left of the text's box.
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    Vec2 topLeft;
};

class BitmapFont : public Ref {
  public:
    ~BitmapFont() override;
    // Reads the font file at `fullPath` and its page images (relative to the file). Fails when
    // the file is missing, has no usable "common" line or a page image cannot be loaded;
    // malformed lines are logged and skipped.
    bool init(const std::string& fullPath);
    static BitmapFont* create(const std::string& fullPath) {
        return createObject<BitmapFont>(fullPath);
    }

    const std::string& path() const { return path_; }
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    int pageCount() const { return int(pages_.size()); }
    Texture* texture(int page = 0) const;

    // Null when the font has no such glyph; the first miss of each code point is logged.
    const Glyph* glyph(char32_t codepoint) const;
    // The pen adjustment between two neighbours; 0 when the file names none.
    float kerning(char32_t first, char32_t second) const;

    // Lines break at '\n'. Glyphs the font lacks are skipped.
    std::vector<PlacedGlyph> layOut(std::string_view utf8) const;
    // The box of the laid-out text: the widest line's advance by the lines' total height;
    // nothing for an empty text.
    Size measure(std::string_view utf8) const;

  private:
    Size layOutInto(std::string_view utf8, std::vector<PlacedGlyph>* placed) const;

    std::string path_;
    float lineHeight_ = 0;
    float base_ = 0;
    std::vector<Texture*> pages_;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
    mutable std::set<char32_t> reportedMissing_;
};

}  // namespace eng
