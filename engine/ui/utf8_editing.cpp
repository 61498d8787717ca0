#include "engine/ui/utf8_editing.h"

namespace eng {

namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The number of bytes a lead byte announces; 1 for an ASCII or malformed byte.
std::size_t announcedLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

}  // namespace

std::size_t lastCharacterStart(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::size_t start = text.size() - 1;
    // A character is at most four bytes; a longer run of continuation bytes is malformed and
    // is taken off one byte at a time.
    std::size_t steps = 0;
    while (start > 0 && steps < 3 && isContinuationByte(text[start])) {
        --start;
        ++steps;
    }
    if (isContinuationByte(text[start]) || announcedLength(text[start]) != text.size() - start) {
        return text.size() - 1;
    }
    return start;
}

std::size_t nextCharacterStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    std::size_t length = announcedLength(text[at]);
    std::size_t available = 1;
    while (available < length && at + available < text.size() &&
           isContinuationByte(text[at + available])) {
        ++available;
    }
    // A truncated sequence is taken byte by byte, as malformed bytes are.
    return at + (available == length ? length : 1);
}

std::size_t characterBoundaryAtOrBefore(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = nextCharacterStart(text, end);
        if (next > limit) {
            break;
        }
        end = next;
    }
    return end;
}

}  // namespace eng
