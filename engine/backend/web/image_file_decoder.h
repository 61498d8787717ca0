// Decoding PNG and JPEG files into RGBA pixels in the browser build, which has no image library
// of the system to lean on: stb_image reads the bytes the file utilities return.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, rows top first.
    std::vector<std::uint8_t> pixels;
};

// False, with a log line naming the file, when it cannot be read or decoded.
bool decodeImageFile(const std::string& path, DecodedImage& image);

}  // namespace eng
