/*
 * Measures text with the installed measurer, or with a fixed per-character estimate when there is
 * none.
 */
#include "engine/ui/text_measurer.h"

#include <algorithm>

#include "engine/ui/text_backend_generation.h"

namespace eng {

namespace {

TextMeasurer& installedMeasurer() {
    static TextMeasurer measurer;
    return measurer;
}

}  // namespace

void setTextMeasurer(TextMeasurer measurer) {
    installedMeasurer() = std::move(measurer);
    // Comes after the replacement, so sizes cached under the old generation are measured again
    // with the new measurer.
    textBackendChanged();
}

Size measureText(std::string_view text, const std::string& fontName, float fontSize) {
    const TextMeasurer& measurer = installedMeasurer();
    if (measurer) {
        return measurer(text, fontName, fontSize);
    }
    return estimateTextSize(text, fontSize);
}

Size estimateTextSize(std::string_view text, float fontSize) {
    if (text.empty()) {
        return {};
    }
    float widest = 0;
    float line = 0;
    int lines = 1;
    // Read as unsigned, since a signed char would make the bytes of wider characters negative and
    // pass them as ASCII.
    for (unsigned char byte : text) {
        if (byte == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else if (byte < 0x80) {
            line += 0.6f * fontSize;
        } else if ((byte & 0xC0) != 0x80) {
            // Only the lead byte of a wider character counts; its continuation bytes do not.
            line += 1.0f * fontSize;
        }
    }
    // The last line has no newline to close it. At size 10, "ab\nc" gives 12 x 24.
    widest = std::max(widest, line);
    return {widest, float(lines) * TEXT_LINE_HEIGHT_FACTOR * fontSize};
}

}  // namespace eng
