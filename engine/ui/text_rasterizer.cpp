#include "engine/ui/text_rasterizer.h"

namespace eng {

namespace {

TextRasterizer& installedRasterizer() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

void setTextRasterizer(TextRasterizer rasterizer) {
    installedRasterizer() = std::move(rasterizer);
}

bool hasTextRasterizer() {
    return bool(installedRasterizer());
}

Texture* rasterizeText(const TextRasterRequest& request) {
    const TextRasterizer& rasterizer = installedRasterizer();
    return rasterizer ? rasterizer(request) : nullptr;
}

}  // namespace eng
