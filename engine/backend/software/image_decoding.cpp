/*
 * Decodes an image file into RGBA32 pixels: loadDecodedTexture takes its surface from
 * loadRgbaSurface, copies the rows into one packed vector and frees the surface before it hands
 * that vector to the texture.
 */
#include "engine/backend/software/image_decoding.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"

namespace eng {

SDL_Surface* loadRgbaSurface(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        logf("image: cannot decode '%s': %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // PNGs with alpha usually decode as RGBA already; a converted copy of a sprite sheet would
    // double the moment's memory for nothing.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return decoded;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    // The decoded surface is gone by now whether or not the conversion worked, so the caller has
    // one surface to free, or null.
    if (!rgba) {
        logf("image: cannot convert '%s' to RGBA: %s", path.c_str(), SDL_GetError());
    }
    return rgba;
}

Texture* loadDecodedTexture(const std::string& fullPath) {
    SDL_Surface* surface = loadRgbaSurface(fullPath);
    if (!surface) {
        return nullptr;
    }
    const int width = surface->w;
    const int height = surface->h;
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(height));
    SDL_LockSurface(surface);
    // Copied row by row because a surface may pad its rows: 3 pixels take 12 bytes in the vector,
    // while the pitch may be larger.
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + rowBytes * std::size_t(row),
                    static_cast<const std::uint8_t*>(surface->pixels) + surface->pitch * row,
                    rowBytes);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    Texture* texture = Texture::create(fullPath, width, height);
    if (texture) {
        texture->setPixels(std::move(pixels));
    }
    return texture;
}

}  // namespace eng
