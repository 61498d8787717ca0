// Text between Java's UTF-16 and the game's UTF-8. Java strings may hold unpaired surrogates and
// the game may hand over malformed UTF-8; each malformed part becomes U+FFFD, so either side only
// ever receives well-formed text.
#pragma once

#include <string>
#include <string_view>

namespace eng {

std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace eng
