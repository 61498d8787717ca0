/*
 * Turns straight RGBA pixels into a static SDL texture in up to four steps: shrink, test for
 * opacity, convert to the output's channel order, upload. The opacity test decides which of the
 * two format functions is asked, so it must come before the conversion. A failure on the SDL side
 * ends in one log line and a null texture.
 */
#include "engine/backend/software/texture_upload.h"

#include <algorithm>
#include <vector>

#include "engine/assets/picture_scale.h"
#include "engine/core/log.h"

namespace eng {

namespace {

struct Masks {
    int bits = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
};

// The output's channel masks when it has 32 bits a pixel.
bool masksOf(std::uint32_t format, Masks& masks) {
    // SDL counts the bits a pixel occupies here, so RGB888, with 24 colour bits in four bytes,
    // passes, while a packed three-byte format does not.
    return SDL_PixelFormatEnumToMasks(format, &masks.bits, &masks.red, &masks.green, &masks.blue,
                                      &masks.alpha) == SDL_TRUE &&
           masks.bits == 32;
}

bool allOpaque(const std::uint8_t* rgba, int width, int height, std::size_t pitch) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // Alpha is the fourth byte of each pixel in memory, whatever the machine's byte order;
            // padding between rows is not looked at.
            if (row[std::size_t(x) * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::uint32_t withAlpha(std::uint32_t outputFormat) {
    Masks masks;
    if (!masksOf(outputFormat, masks)) {
        return SDL_PIXELFORMAT_ARGB8888;
    }
    // An output without alpha leaves one byte unclaimed, and the complement of its colour masks
    // finds it: for RGB888 that is 0xFF000000, which gives ARGB8888.
    const Uint32 alpha = masks.alpha ? masks.alpha : ~(masks.red | masks.green | masks.blue);
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, masks.red, masks.green, masks.blue, alpha);
    return format != SDL_PIXELFORMAT_UNKNOWN ? format : std::uint32_t(SDL_PIXELFORMAT_ARGB8888);
}

std::uint32_t withoutAlpha(std::uint32_t outputFormat) {
    Masks masks;
    if (!masksOf(outputFormat, masks)) {
        return SDL_PIXELFORMAT_RGB888;
    }
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, masks.red, masks.green, masks.blue, 0);
    return format != SDL_PIXELFORMAT_UNKNOWN ? format : std::uint32_t(SDL_PIXELFORMAT_RGB888);
}

UploadedTexture uploadTexture(SDL_Renderer* renderer, const std::uint8_t* rgba, int width,
                              int height, std::size_t pitch, float scale,
                              std::uint32_t outputFormat, const std::string& name) {
    // A side is never made longer than the source's, whatever scaledSide returns.
    const int toWidth = std::min(width, scaledSide(width, scale));
    const int toHeight = std::min(height, scaledSide(height, scale));
    std::vector<std::uint8_t> shrunk;
    if (toWidth < width || toHeight < height) {
        shrunk = shrinkRgba(rgba, width, height, pitch, toWidth, toHeight);
        // From here on rgba points into `shrunk`, which must live until the conversion has read
        // it. Its rows are packed: 100 texels make a pitch of 400 bytes.
        rgba = shrunk.data();
        pitch = std::size_t(toWidth) * 4;
    }
    UploadedTexture uploaded;
    uploaded.width = toWidth;
    uploaded.height = toHeight;
    uploaded.opaque = allOpaque(rgba, toWidth, toHeight, pitch);
    const std::uint32_t format =
        uploaded.opaque ? withoutAlpha(outputFormat) : withAlpha(outputFormat);
    // SDL only reads the pixels of a surface it converts.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), toWidth, toHeight, 32, int(pitch), SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = source ? SDL_ConvertSurfaceFormat(source, format, 0) : nullptr;
    // The conversion made its own copy, and this surface only borrowed the pixels, so freeing it
    // leaves them alone; a null surface is ignored.
    SDL_FreeSurface(source);
    if (converted) {
        uploaded.sdl =
            SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, toWidth, toHeight);
        // The converted surface's own pitch is passed, since SDL may pad its rows.
        if (uploaded.sdl &&
            SDL_UpdateTexture(uploaded.sdl, nullptr, converted->pixels, converted->pitch) != 0) {
            SDL_DestroyTexture(uploaded.sdl);
            uploaded.sdl = nullptr;
        }
        if (uploaded.sdl) {
            SDL_SetTextureScaleMode(uploaded.sdl, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(converted);
    }
    // Failed surfaces end up here too; size and opacity stay filled in, so callers must test
    // `sdl`.
    if (!uploaded.sdl) {
        logf("painter: cannot make texture '%s': %s", name.c_str(), SDL_GetError());
    }
    return uploaded;
}

}  // namespace eng
