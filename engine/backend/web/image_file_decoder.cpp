/*
 * Turns an image file into RGBA pixels by one of two routes, chosen from the file's first bytes
 * and not from its name. WebP content is fetched ready-made from the browser by path; anything
 * else goes through stb_image.
 */
#include "engine/backend/web/image_file_decoder.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

// The game's art is PNG and JPEG only; leaving the other formats out keeps the download small.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

// web_content.js
extern "C" {
int tavolinContentImageSize(const char* path, int* size);
int tavolinContentImagePixels(const char* path, std::uint8_t* rgba);
}

namespace eng {

namespace {

bool isWebp(std::string_view bytes) {
    // The four bytes between the two marks hold the RIFF size and may be anything, so they are not
    // compared.
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

// The web build packs PNGs as WebP, which the browser decoded when they arrived.
bool takeBrowserDecoded(const std::string& path, DecodedImage& image) {
    int size[2] = {0, 0};
    if (!tavolinContentImageSize(path.c_str(), size)) {
        logf("image: '%s' is WebP, but the browser holds no decoded picture of it", path.c_str());
        return false;
    }
    image.width = size[0];
    image.height = size[1];
    // Sized before the call below, which gets only a bare pointer: a 100 x 50 picture needs 20000
    // bytes. If that call fails, the image has already been changed, so only the result tells
    // whether it is usable.
    image.pixels.resize(std::size_t(size[0]) * std::size_t(size[1]) * 4);
    return tavolinContentImagePixels(path.c_str(), image.pixels.data()) != 0;
}

}  // namespace

bool decodeImageFile(const std::string& path, DecodedImage& image) {
    std::optional<std::string> bytes = FileUtils::shared().readFile(path);
    if (!bytes) {
        logf("image: cannot read '%s'", path.c_str());
        return false;
    }
    if (isWebp(*bytes)) {
        return takeBrowserDecoded(path, image);
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and does not affect the copy below.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                             int(bytes->size()), &width, &height, &channels, 4);
    if (!decoded) {
        logf("image: cannot decode '%s': %s", path.c_str(), stbi_failure_reason());
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(decoded);
    return true;
}

}  // namespace eng
