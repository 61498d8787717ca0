/*
 * Converts text between UTF-8 and code points, putting REPLACEMENT_CHARACTER where the input is
 * invalid, so encodeUtf8 writes well-formed UTF-8 whatever it is given.
 */
#include "engine/assets/utf8.h"

#include <cstdint>

namespace eng {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Every code point pushed consumes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::uint8_t lead = std::uint8_t(text[at]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++at;
            continue;
        }
        // The number of continuation bytes and the range allowed for the first of them, which
        // is where overlong forms, surrogates and values above U+10FFFF are refused.
        int continuations = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        char32_t value = 0;
        // C0 and C1 could only start overlong forms, so they fall to the last branch together with
        // stray continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            value = lead & 0x0F;
            // After E0, a byte below A0 would spell a value under U+0800; after ED, one above 9F
            // would spell a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            value = lead & 0x07;
            // After F0, a byte below 90 would spell a value under U+10000; after F4, one above 8F
            // would pass U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.push_back(REPLACEMENT_CHARACTER);
            ++at;
            continue;
        }
        ++at;
        bool whole = true;
        for (int i = 0; i < continuations; ++i) {
            if (at >= text.size()) {
                whole = false;
                break;
            }
            const std::uint8_t next = std::uint8_t(text[at]);
            if (next < low || next > high) {
                whole = false;
                break;
            }
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = value << 6 | (next & 0x3F);
            // The narrowed range applies to the first continuation byte only.
            low = 0x80;
            high = 0xBF;
            ++at;
        }
        // A broken sequence stands as one replacement; the byte that broke it starts afresh.
        out.push_back(whole ? value : REPLACEMENT_CHARACTER);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t c : codepoints) {
        // Replaced before the length is chosen, so the substitute is written by the three-byte
        // branch.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = REPLACEMENT_CHARACTER;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the upper bits give 3, the lower six 0x29.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace eng
