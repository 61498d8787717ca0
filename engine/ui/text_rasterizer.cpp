/*
 * Holds the one installed rasterizer, passes requests to it and shortens texts for log lines.
 */
#include "engine/ui/text_rasterizer.h"

#include "engine/ui/text_backend_generation.h"
#include "engine/ui/utf8_editing.h"

namespace eng {

namespace {

constexpr std::size_t LOGGED_TEXT_BYTES = 40;

TextRasterizer& installedRasterizer() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

void setTextRasterizer(TextRasterizer rasterizer) {
    installedRasterizer() = std::move(rasterizer);
    // Moves the generation on, so labels remake textures drawn by the previous rasterizer.
    textBackendChanged();
}

bool hasTextRasterizer() {
    return bool(installedRasterizer());
}

Texture* rasterizeText(const TextRasterRequest& request) {
    const TextRasterizer& rasterizer = installedRasterizer();
    return rasterizer ? rasterizer(request) : nullptr;
}

std::string textForLog(std::string_view text) {
    if (text.size() <= LOGGED_TEXT_BYTES) {
        return "\"" + std::string(text) + "\"";
    }
    // Cutting at byte 40 could split a character; one occupying bytes 39 to 41 is left out whole,
    // and the cut falls at 39.
    const std::size_t cut = characterBoundaryAtOrBefore(text, LOGGED_TEXT_BYTES);
    return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) +
           " bytes)";
}

}  // namespace eng
