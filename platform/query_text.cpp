/*
 * Turns strings, byte by byte, and floats, through printf formatting, into query text; neither
 * function keeps state between calls.
 */
#include "platform/query_text.h"

#include <cstdio>

std::string percentEncode(std::string_view value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (char c : value) {
        // Where plain char is signed, the byte 0xC3 would be negative and index outside HEX; as
        // unsigned it splits into 12 and 3, giving "%C3".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

std::string generalNumber(float value) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}
