#include "engine/backend/web/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/ui/text_measurer.h"

// canvas_text.js
extern "C" {
void tavolinCanvasTextMeasure(const char* text, const char* families, float pixelSize,
                              float* widthAndHeight);
int tavolinCanvasTextDraw(const char* text, const char* families, float pixelSize, int alignment,
                          int width, int height, std::uint8_t* rgba);
}

namespace eng {

namespace {

// A texture larger than this on a side is refused by some phones' WebGL.
constexpr int MAX_TEXTURE_SIDE = 4096;

}  // namespace

CanvasText::~CanvasText() {
    uninstall();
}

void CanvasText::setPixelsPerUnit(float pixels) {
    if (std::isfinite(pixels) && pixels > 0) {
        pixelsPerUnit_ = pixels;
    }
}

Size CanvasText::measure(std::string_view text, float fontSize) const {
    if (text.empty() || !(fontSize > 0)) {
        return {};
    }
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
    const Size box = hasBox ? request.size : measure(request.text, request.fontSize);
    const int width = std::clamp(int(std::ceil(box.width * pixelsPerUnit_)), 1, MAX_TEXTURE_SIDE);
    const int height = std::clamp(int(std::ceil(box.height * pixelsPerUnit_)), 1, MAX_TEXTURE_SIDE);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    if (!tavolinCanvasTextDraw(request.text.c_str(), FONT_FAMILIES,
                               request.fontSize * pixelsPerUnit_, int(request.alignment), width,
                               height, pixels.data())) {
        logf("text: the browser could not draw \"%s\"", request.text.c_str());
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
    if (installed_) {
        setTextRasterizer(nullptr);
        setTextMeasurer(nullptr);
        installed_ = false;
    }
}

}  // namespace eng
