/*
 * Recognises the image format by its leading bytes and hands the data to the matching reader,
 * which picks width and height out of the header. The readers check lengths before they use the
 * byte helpers, because the helpers index without any bounds test. PNG and JPEG store their
 * numbers with the high byte first, WebP with the low byte first. Each reader passes its result
 * through sizeIfValid, so a returned size is positive and fits an int.
 */
#include "engine/assets/image_size.h"

#include <climits>
#include <cstdint>

namespace eng {
namespace {

// Going through uint8_t matters where char is signed: 0x89 would otherwise extend to 0xFFFFFF89
// and spoil the higher bytes. The caller ensures that at + 3 is in range.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 1]));
}

std::optional<ImageSize> sizeIfValid(std::uint32_t width, std::uint32_t height) {
    // A PNG field can hold up to 2^32 - 1, which the cast to int below could not represent.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        return std::nullopt;
    }
    return ImageSize{int(width), int(height)};
}

constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1a\n", 8};

std::optional<ImageSize> pngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: length 13, type, width, height.
    if (bytes.size() < 24 || bigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    // Width occupies bytes 16 to 19 and height 20 to 23, hence the minimum of 24 bytes.
    return sizeIfValid(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
}

bool isStartOfFrame(std::uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from marker to marker until it meets a frame header.
std::optional<ImageSize> jpegSize(std::string_view bytes) {
    // Steps over the two-byte start marker that the caller has already matched.
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (std::uint8_t(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (at < bytes.size() && std::uint8_t(bytes[at]) == 0xFF) {
            ++at;
        }
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        std::uint8_t marker = std::uint8_t(bytes[at++]);
        // These markers stand alone, with no length field to skip.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        // The image data or its end before any frame header: not a usable file.
        if (marker == 0xDA || marker == 0xD9 || at + 2 > bytes.size()) {
            return std::nullopt;
        }
        std::uint32_t length = bigEndian16(bytes, at);
        // The length counts its own two bytes, so a smaller value is invalid and could make the
        // walk stall or slip out of step.
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // Length, sample precision, height, width.
            if (length < 7 || at + 7 > bytes.size()) {
                return std::nullopt;
            }
            // Height comes before width in the segment, so the later offset is passed first.
            return sizeIfValid(bigEndian16(bytes, at + 5), bigEndian16(bytes, at + 3));
        }
        // at is on the length field, so this lands on the next marker; a length running past the
        // data ends the loop without a size.
        at += length;
    }
    return std::nullopt;
}

// Reads from the last byte down: the three bytes 3F 01 00 give 0x13F = 319, which the extended
// form's + 1 turns into 320.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    }
    return value;
}

// "RIFF", the file size, "WEBP", then the first chunk: lossless, lossy or extended.
std::optional<ImageSize> webpSize(std::string_view bytes) {
    // The furthest read below is byte 29, the last one of the height in the lossy and extended
    // forms.
    if (bytes.size() < 30) {
        return std::nullopt;
    }
    const std::string_view chunk = bytes.substr(12, 4);
    if (chunk == "VP8L" && std::uint8_t(bytes[20]) == 0x2F) {
        // Fourteen bits each of width - 1 and height - 1.
        const std::uint32_t bits = littleEndian(bytes, 21, 4);
        // Width sits in the low fourteen bits and height in the next fourteen; a stored 99 means
        // 100 pixels.
        return sizeIfValid((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    }
    if (chunk == "VP8X") {
        return sizeIfValid(littleEndian(bytes, 24, 3) + 1, littleEndian(bytes, 27, 3) + 1);
    }
    if (chunk == "VP8 " && bytes.substr(23, 3) == "\x9D\x01\x2A") {
        // The lossy form stores the size itself, without the minus one. The mask drops the top two
        // bits of each field, which hold a scaling hint.
        return sizeIfValid(littleEndian(bytes, 26, 2) & 0x3FFF,
                           littleEndian(bytes, 28, 2) & 0x3FFF);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(std::string_view bytes) {
    if (bytes.starts_with(PNG_SIGNATURE)) {
        return pngSize(bytes);
    }
    if (bytes.starts_with("\xFF\xD8")) {
        return jpegSize(bytes);
    }
    if (bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        return webpSize(bytes);
    }
    return std::nullopt;
}

}  // namespace eng
