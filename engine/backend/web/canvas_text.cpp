/*
 * Connects the engine's text hooks to canvas functions written in JavaScript. install hands the
 * engine two callbacks that hold this object. The measurer asks the page for a size; rasterize
 * works out a box, has textRasterSize choose the texture's size and density, lets the page fill an
 * RGBA buffer and moves that into a Texture. pixelsPerUnit_ affects rasterize only, and measure
 * stays in design units.
 */
#include "engine/backend/web/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/ui/text_backend_generation.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/text_raster_size.h"

// canvas_text.js
extern "C" {
void tavolinCanvasTextMeasure(const char* text, const char* families, float pixelSize,
                              float* widthAndHeight);
int tavolinCanvasTextDraw(const char* text, const char* families, float pixelSize, int alignment,
                          float spread, int width, int height, std::uint8_t* rgba);
}

namespace eng {

CanvasText::~CanvasText() {
    uninstall();
}

void CanvasText::setPixelsPerUnit(float pixels) {
    if (std::isfinite(pixels) && pixels > 0 && pixels != pixelsPerUnit_) {
        pixelsPerUnit_ = pixels;
        // Labels drawn at the old density are drawn again, sharp at the new one.
        if (installed_) {
            textBackendChanged();
        }
    }
}

Size CanvasText::measure(std::string_view text, float fontSize) const {
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (text.empty() || !(fontSize > 0)) {
        return {};
    }
    // A string_view need not end in a null character, which a C string must.
    const std::string copy(text);
    float size[2] = {0, 0};
    tavolinCanvasTextMeasure(copy.c_str(), FONT_FAMILIES, fontSize, size);
    return {size[0], size[1]};
}

Texture* CanvasText::rasterize(const TextRasterRequest& request) const {
    if (request.text.empty()) {
        return nullptr;
    }
    const bool hasBox = request.size.width > 0 && request.size.height > 0;
    const Size inner = hasBox ? request.size : measure(request.text, request.fontSize);
    const float spread = std::isfinite(request.spread) ? std::max(0.0f, request.spread) : 0.0f;
    // Spread is added on both sides: a 100 by 20 box with spread 3 becomes 106 by 26.
    const Size box(inner.width + 2 * spread, inner.height + 2 * spread);
    // The canvas draws the text scaled into the box, so only the box must keep to the limits.
    const TextRasterSize raster =
        textRasterSize(request.text, request.fontSize, box, box, pixelsPerUnit_);
    if (raster.pixelsPerUnit == 0) {
        return nullptr;
    }
    const int width = raster.width;
    const int height = raster.height;
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Font size and spread are scaled by the density textRasterSize returned, which may be lower
    // than pixelsPerUnit_, so that they match width and height.
    if (!tavolinCanvasTextDraw(request.text.c_str(), FONT_FAMILIES,
                               request.fontSize * raster.pixelsPerUnit, int(request.alignment),
                               spread * raster.pixelsPerUnit, width, height, pixels.data())) {
        logf("text: the browser could not draw %s", textForLog(request.text).c_str());
        return nullptr;
    }
    Texture* texture = Texture::create("", width, height);
    if (texture) {
        texture->setPixels(std::move(pixels));
    }
    return texture;
}

void CanvasText::install() {
    setTextRasterizer([this](const TextRasterRequest& request) { return rasterize(request); });
    setTextMeasurer([this](std::string_view text, const std::string&, float fontSize) {
        return measure(text, fontSize);
    });
    installed_ = true;
}

void CanvasText::uninstall() {
    // Without this check, destroying an object that was never installed would clear hooks set by
    // another.
    if (installed_) {
        setTextRasterizer(nullptr);
        setTextMeasurer(nullptr);
        installed_ = false;
    }
}

}  // namespace eng
