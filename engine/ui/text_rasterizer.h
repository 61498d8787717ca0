// Turns a label's text into a texture. Drawing backends install one; without one (headless),
// text labels are measured and keep their text but draw nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/ui/text_alignment.h"

namespace eng {

struct TextRasterRequest {
    std::string text;
    std::string fontName;
    float fontSize = 0;
    // The measured size of the text, in design units, which the texture will cover.
    Size size;
    TextHAlignment alignment = TEXT_ALIGN_LEFT;
    // Every glyph grown by this many design units on each side (a bolder weight, or the band
    // an outline is drawn from); the texture then covers the box grown by as much each way.
    float spread = 0;
};

// Returns a new (autoreleased) texture of white text on transparency, so that the label's
// colour tints it, or null after logging why.
using TextRasterizer = std::function<Texture*(const TextRasterRequest&)>;

// An empty rasterizer means none.
void setTextRasterizer(TextRasterizer rasterizer);
bool hasTextRasterizer();
Texture* rasterizeText(const TextRasterRequest& request);

// How a rasterizer's log lines name a text: its first few characters in quotes and, when cut,
// its length in bytes, so that a long text does not make a long line.
std::string textForLog(std::string_view text);

}  // namespace eng
