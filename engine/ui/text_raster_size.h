// How many pixels a text's texture gets. The density a backend draws at (pixels per design unit)
// times the text's box gives it, unless that passes the limits below: then the text is drawn
// at a lower density, the most that fits, and where even that would leave a font too small to
// read, not at all. Either way a log line says so. So no text, however long, makes a texture
// larger than the limits, and the sizes are worked out in floating point before any is made an
// integer.
#pragma once

#include <string_view>

#include "engine/core/geometry.h"

namespace eng {

// Some phones' WebGL refuses textures wider or taller than this.
inline constexpr int MAX_TEXT_TEXTURE_SIDE = 4096;
// 16 MB of RGBA: a label over a third of a phone's screen at three pixels per CSS pixel.
inline constexpr double MAX_TEXT_TEXTURE_PIXELS = 4096.0 * 1024.0;
// A text that would have to shrink below this many pixels per em to fit is not drawn: nobody
// could read it, and a font opened smaller than this no longer keeps to the size asked of it.
inline constexpr double MIN_TEXT_FONT_PIXELS = 4;

struct TextRasterSize {
    // The pixels per design unit to draw at; 0 when the text is not drawn.
    float pixelsPerUnit = 0;
    // The texture's size: the box at that density, whole pixels, at least 1 each way.
    int width = 0;
    int height = 0;
};

// For `text` at `fontSize` over `box` (design units) at `pixelsPerUnit`. `extent` is what must
// fit the limits at the density chosen: the box, or the larger of the box and the text's own
// size where the backend draws the whole text before fitting it into the box. A box without width
// or height draws nothing; sizes that are not finite or negative, and a font size or density
// that is not positive, draw nothing and are logged.
TextRasterSize textRasterSize(std::string_view text, float fontSize, Size box, Size extent,
                              float pixelsPerUnit);

}  // namespace eng
