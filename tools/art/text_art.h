// Display lettering: a gradient fill, a thick rounded outline, a soft drop shadow and a gloss
// on the upper half. Praise words, titles, button labels and the bitmap fonts use it.
#pragma once

#include <string>

#include "tools/art/canvas.h"
#include "tools/art/system_font.h"

namespace art {

struct TextStyle {
    const SystemFont* font = &SystemFont::latin();
    double size = 64;
    Rgb fillTop = WHITE;
    Rgb fillBottom = WHITE;
    Rgb outline = BLACK;
    // How far every stroke is thickened on each side, for a face that has no bold of its own.
    double weight = 0;
    // Width of the outline outside the (thickened) letters; 0 draws none.
    double outlineWidth = 0;
    double shadowAlpha = 0;
    double shadowOffsetY = 0;
    int shadowBlur = 0;
    // Opacity of the white gloss over the upper half of the letters; 0 draws none.
    double glossAlpha = 0;
};

// The ink of a text relative to its pen start on the baseline, and how far the pen moves.
struct TextInk {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double advance = 0;
};

TextInk measureText(const std::string& utf8, const TextStyle& style);
// How much a style's outline, shadow and blur reach beyond the letters' ink, in pixels.
double styleReach(const TextStyle& style);

// Draws the text with its pen starting at (x, baseline).
void drawText(Canvas& canvas, const std::string& utf8, double x, double baseline,
              const TextStyle& style);
// Draws the text centred on (cx, cy) by its ink.
void drawTextCentred(Canvas& canvas, const std::string& utf8, double cx, double cy,
                     const TextStyle& style);
// A picture just big enough for the styled text plus `margin` on every side.
Canvas textPicture(const std::string& utf8, const TextStyle& style, int margin = 0);
// The largest size, up to style.size, at which the text's ink fits within `maxWidth`.
double sizeToFit(const std::string& utf8, const TextStyle& style, double maxWidth);

}  // namespace art
