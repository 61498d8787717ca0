#include "platform/text_buffer.h"

#include <cstring>

bool copyTextCut(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) {
        return text.empty();
    }
    std::size_t length = text.size();
    bool fits = length < buffer.size();
    if (!fits) {
        length = buffer.size() - 1;
        // Back up over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return fits;
}
