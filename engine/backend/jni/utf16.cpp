/*
 * Converts by way of whole code points, joining or splitting surrogate pairs here and leaving the
 * UTF-8 side to encodeUtf8 and decodeUtf8.
 */
#include "engine/backend/jni/utf16.h"

#include "engine/assets/utf8.h"

namespace eng {

std::string utf16ToUtf8(std::u16string_view text) {
    std::u32string codepoints;
    codepoints.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For 0xD83D 0xDE00: 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codepoints += 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else {
            // encodeUtf8 turns an unpaired surrogate into the replacement character.
            codepoints += unit;
        }
    }
    return encodeUtf8(codepoints);
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text)) {
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // The remaining 20 bits are split in halves: 0x1F600 leaves 0xF600, giving 0xD83D and
            // 0xDE00.
            c -= 0x10000;
            out += char16_t(0xD800 | (c >> 10));
            out += char16_t(0xDC00 | (c & 0x3FF));
        }
    }
    return out;
}

}  // namespace eng
