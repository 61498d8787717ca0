/*
 * Turns a recipe into a one-page bitmap font: it splits the characters into code points, draws
 * each one into its own picture, packs the pictures and writes the page image, then the text file
 * that describes it. The glyphs stay in recipe order while packing shuffles their boxes, so each
 * box carries its glyph's index as its name. Missing glyphs and an oversized page are found before
 * either file is written.
 */
#include "tools/fonts/bitmap_font_writer.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/art/image_files.h"
#include "tools/art/sprite_sheet.h"

namespace fonts {
namespace {

constexpr int PAGE_MAX_SIDE = 1024;

// The lead byte alone gives the length: "×" is C3 97, and C3 falls in the two-byte range.
// Continuation bytes are not checked, so the text must be well-formed UTF-8.
std::vector<std::string> splitCodePoints(const char* utf8) {
    std::vector<std::string> points;
    for (const char* at = utf8; *at;) {
        int length = 1;
        unsigned char lead = static_cast<unsigned char>(*at);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        points.emplace_back(at, std::size_t(length));
        at += length;
    }
    return points;
}

// Expects one whole code point from splitCodePoints. For "×" the bytes C3 97 give (0x03 << 6) |
// 0x17 = 0xD7.
char32_t decode(const std::string& point) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would turn into huge values.
    auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(point[i])); };
    switch (point.size()) {
        case 1:
            return byte(0);
        case 2:
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                   (byte(3) & 0x3F);
    }
}

// Asks FreeType directly, because cairo would draw a placeholder box for a missing character
// without complaint. Glyph index 0 means the font lacks it. The face may be used only between the
// lock and the unlock.
bool fontHasGlyph(const art::TextStyle& style, char32_t codepoint) {
    if (codepoint == U' ') {
        return true;
    }
    art::Canvas scratch(1, 1);
    style.font->use(scratch.cr(), style.size);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(scratch.cr());
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    bool found = face && FT_Get_Char_Index(face, FT_ULong(codepoint)) != 0;
    cairo_ft_scaled_font_unlock_face(scaled);
    return found;
}

// One character of the font. The offsets run from the pen position and the top of the line to the
// picture's top left corner. A character without ink keeps the empty picture and zero offsets.
struct Glyph {
    std::string text;
    char32_t codepoint = 0;
    art::Canvas picture;
    int xOffset = 0;
    int yOffset = 0;
    int advance = 0;
};

}  // namespace

bool writeBitmapFont(const FontRecipe& recipe, const std::string& folder) {
    const art::TextStyle& style = recipe.style;
    art::Canvas scratch(1, 1);
    style.font->use(scratch.cr(), style.size);
    cairo_font_extents_t metrics{};
    cairo_font_extents(scratch.cr(), &metrics);
    const double reach = art::styleReach(style);
    // The outline and shadow hang outside the letters: lines and the baseline make room for them.
    const int base = int(std::ceil(metrics.ascent + reach));
    // Reach counts twice here, above and below, but only once in the base, which measures from the
    // top of the line to the baseline.
    const int lineHeight = int(std::ceil(metrics.ascent + metrics.descent + 2 * reach));

    std::vector<Glyph> glyphs;
    for (const std::string& point : splitCodePoints(recipe.characters)) {
        char32_t codepoint = decode(point);
        if (!fontHasGlyph(style, codepoint)) {
            std::fprintf(stderr, "%s: the font %s has no glyph U+%04X\n", recipe.stem,
                         style.font->file().c_str(), unsigned(codepoint));
            return false;
        }
        art::TextInk ink = art::measureText(point, style);
        Glyph glyph;
        glyph.text = point;
        glyph.codepoint = codepoint;
        // The outline takes up room beside each letter, so the pen moves one outline width further
        // to keep neighbours apart.
        glyph.advance = int(std::lround(ink.advance + style.outlineWidth));
        // A space has an advance but no ink; it is still listed so that labels can move the pen
        // over it.
        if (ink.width <= 0 || ink.height <= 0) {
            glyphs.push_back(std::move(glyph));
            continue;
        }
        // The file holds whole-pixel offsets, so the corner is rounded outward and the fraction
        // stays inside the picture. With ink.left 5.3, ink.width 50.2 and reach 20, left is -15
        // and the width is ceil(90.5) = 91.
        double left = std::floor(ink.left - reach);
        double top = std::floor(ink.top - reach);
        int width = int(std::ceil(ink.left + ink.width + reach - left));
        int height = int(std::ceil(ink.top + ink.height + reach - top));
        glyph.picture = art::Canvas(width, height);
        art::drawText(glyph.picture, point, -left, -top, style);
        glyph.xOffset = int(left);
        // Turns a distance from the baseline into one from the top of the line: base 120 and top
        // -95 give 25.
        glyph.yOffset = base + int(top);
        glyphs.push_back(std::move(glyph));
    }

    std::vector<art::PackedFrame> boxes;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Counting from 10000 gives the names equal length, so the name order that breaks ties in
        // packShelves is also the number order; as plain text "10" would sort before "9".
        boxes.push_back(art::PackedFrame{std::to_string(10000 + i), 0, 0, glyphs[i].picture.width(),
                                         glyphs[i].picture.height()});
    }
    int pageWidth = 128;
    int pageHeight = 0;
    // The width doubles from 128 until the page is no taller than wide or the limit is reached.
    // Packing again is harmless, since each run sorts the boxes and sets every position anew. The
    // height stays as packed and is not rounded up.
    for (;; pageWidth *= 2) {
        pageHeight = art::packShelves(boxes, pageWidth);
        if (pageHeight <= pageWidth || pageWidth >= PAGE_MAX_SIDE) {
            break;
        }
    }
    if (pageHeight > PAGE_MAX_SIDE) {
        std::fprintf(stderr, "%s: the glyphs do not fit on a %d x %d page\n", recipe.stem,
                     PAGE_MAX_SIDE, PAGE_MAX_SIDE);
        return false;
    }
    art::Canvas page(pageWidth, pageHeight);
    // These point into boxes, which must not be sorted or grown from here on.
    std::vector<const art::PackedFrame*> placeOf(glyphs.size());
    for (const art::PackedFrame& box : boxes) {
        std::size_t index = std::stoul(box.name) - 10000;
        placeOf[index] = &box;
        if (glyphs[index].picture.width() > 0) {
            page.paint(glyphs[index].picture, box.x, box.y);
        }
    }
    std::string pageFile = std::string(recipe.stem) + ".png";
    if (!art::writePng(page, folder + "/" + pageFile)) {
        return false;
    }

    std::string path = folder + "/" + recipe.stem + ".fnt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "info face=\"" << recipe.face << "\" size=" << int(style.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
           "spacing="
        << art::SHEET_PADDING << "," << art::SHEET_PADDING << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& glyph = glyphs[i];
        const art::PackedFrame& box = *placeOf[i];
        // Blank glyphs were packed as boxes of size zero; their position means nothing, so zeros
        // are written.
        bool empty = glyph.picture.width() == 0;
        out << "char id=" << unsigned(glyph.codepoint) << " x=" << (empty ? 0 : box.x)
            << " y=" << (empty ? 0 : box.y) << " width=" << glyph.picture.width()
            << " height=" << glyph.picture.height() << " xoffset=" << glyph.xOffset
            << " yoffset=" << glyph.yOffset << " xadvance=" << glyph.advance << " page=0 chnl=15\n";
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace fonts
