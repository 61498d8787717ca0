#include "engine/backend/web/image_file_decoder.h"

#include <cstring>
#include <optional>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

// The game's art is PNG and JPEG only; leaving the other formats out keeps the download small.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace eng {

bool decodeImageFile(const std::string& path, DecodedImage& image) {
    std::optional<std::string> bytes = FileUtils::shared().readFile(path);
    if (!bytes) {
        logf("image: cannot read '%s'", path.c_str());
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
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
