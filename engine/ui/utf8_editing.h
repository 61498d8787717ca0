// Byte-level editing of UTF-8 text that never splits a character: what a text input needs for
// backspace and for a length limit in bytes. Malformed bytes count as one-byte characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// The offset where the last character of `text` starts (0 for empty text).
std::size_t lastCharacterStart(std::string_view text);
// Where the character starting at `at` ends (text.size() at or past the end).
std::size_t nextCharacterStart(std::string_view text, std::size_t at);
// The longest prefix of `text` of at most `limit` bytes that ends on a character boundary.
std::size_t characterBoundaryAtOrBefore(std::string_view text, std::size_t limit);

}  // namespace eng
