// Decoding image files into pixels with SDL_image, for the backends that draw.
#pragma once

#include <string>

#include <SDL.h>

#include "engine/assets/texture.h"

namespace eng {

// The image at `path` as a surface of RGBA32 pixels (bytes R, G, B, A in memory), which the
// caller frees; null after logging why.
SDL_Surface* loadRgbaSurface(const std::string& path);

// A texture loader for TextureCache::setLoader that keeps the decoded pixels in the texture, so
// that a renderer made later (an offscreen shot) needs no file.
Texture* loadDecodedTexture(const std::string& fullPath);

}  // namespace eng
