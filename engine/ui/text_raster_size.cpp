/*
 * Works out a texture's density and pixel size in three steps: reject unusable input, shrink the
 * density until the extent fits the limits, then round the box up to whole pixels. A result of all
 * zeros tells the caller to draw nothing.
 */
#include "engine/ui/text_raster_size.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/text_rasterizer.h"

namespace eng {

namespace {

bool usable(double value) {
    return std::isfinite(value) && value > 0;
}

// In float, as the backends always worked it out, so that a text drawn at its density comes
// out the same size to the pixel.
int wholePixels(float units, float density) {
    // The clamp comes before the cast, so the integer stays between 1 and the side limit even if
    // rounding up passes it.
    return int(std::clamp(std::ceil(units * density), 1.0f, float(MAX_TEXT_TEXTURE_SIDE)));
}

}  // namespace

TextRasterSize textRasterSize(std::string_view text, float fontSize, Size box, Size extent,
                              float pixelsPerUnit) {
    // A text without width or height (only line breaks) has no ink to draw.
    if (box.width == 0 || box.height == 0) {
        return {};
    }
    if (!usable(fontSize) || !usable(pixelsPerUnit) || !usable(box.width) || !usable(box.height) ||
        !usable(extent.width) || !usable(extent.height)) {
        logf(
            "text: %s has no drawable size (box %g x %g, text %g x %g, font %g, %g pixels per "
            "unit)",
            textForLog(text).c_str(), double(box.width), double(box.height), double(extent.width),
            double(extent.height), double(fontSize), double(pixelsPerUnit));
        return {};
    }
    const double width = double(extent.width) * pixelsPerUnit;
    const double height = double(extent.height) * pixelsPerUnit;
    // The pixel count shrinks with the square of the scale, hence the root: 4096 x 4096 pixels
    // hold four times the allowed total, so the scale is 0.5 and the result 2048 x 2048.
    const double scale =
        std::min({1.0, MAX_TEXT_TEXTURE_SIDE / width, MAX_TEXT_TEXTURE_SIDE / height,
                  std::sqrt(MAX_TEXT_TEXTURE_PIXELS / (width * height))});
    const double density = pixelsPerUnit * scale;
    if (scale < 1) {
        // Checked only for a shrunk text; a tiny font that fits is still drawn. A 24-unit font in
        // a text 32768 pixels wide at density 1 gets scale 0.125, so 3 pixels, and is dropped.
        if (double(fontSize) * density < MIN_TEXT_FONT_PIXELS) {
            logf(
                "text: %s is not drawn: %.6g x %.6g pixels would pass the limit of %d on a "
                "side and %.0f in all, and shrunk to fit its font would be unreadable",
                textForLog(text).c_str(), width, height, MAX_TEXT_TEXTURE_SIDE,
                MAX_TEXT_TEXTURE_PIXELS);
            return {};
        }
        logf(
            "text: %s is drawn at %.3g pixels per unit instead of %g: %.6g x %.6g pixels "
            "would pass the limit of %d on a side and %.0f in all",
            textForLog(text).c_str(), density, double(pixelsPerUnit), width, height,
            MAX_TEXT_TEXTURE_SIDE, MAX_TEXT_TEXTURE_PIXELS);
    }
    const auto drawnAt = float(density);
    // The extent only decides the density; the texture covers the box.
    return {drawnAt, wholePixels(box.width, drawnAt), wholePixels(box.height, drawnAt)};
}

}  // namespace eng
