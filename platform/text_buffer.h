// Copying host text into the bridge's fixed C buffers.
#pragma once

#include <span>
#include <string_view>

// Copies `text` into `buffer` as a NUL-terminated string. Text that does not fit is cut at the
// last whole UTF-8 character that fits, so the buffer never holds half a character. Returns
// false when the text was cut. An empty buffer is left alone.
bool copyTextCut(std::string_view text, std::span<char> buffer);
