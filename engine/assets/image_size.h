// The pixel size of an image file, read from its header alone: enough for layout and for the
// headless game, which never decodes pixels.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

struct ImageSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const ImageSize&) const = default;
};

// PNG (the IHDR chunk after the signature), baseline and progressive JPEG (the first
// start-of-frame segment) or WebP (lossless, lossy or extended; the browser build packs PNGs
// as WebP). Nothing for any other data, a truncated header or a zero size.
std::optional<ImageSize> readImageSize(std::string_view bytes);

}  // namespace eng
