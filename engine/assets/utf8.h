// UTF-8 to code points and back, for text drawn glyph by glyph.
#pragma once

#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Each malformed part (a stray continuation byte, a truncated, overlong or surrogate sequence,
// a value above U+10FFFF) becomes one REPLACEMENT_CHARACTER, and decoding goes on after it.
std::u32string decodeUtf8(std::string_view text);
// Surrogates and values above U+10FFFF are written as REPLACEMENT_CHARACTER.
std::string encodeUtf8(std::u32string_view codepoints);

}  // namespace eng
