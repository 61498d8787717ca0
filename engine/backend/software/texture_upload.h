// The SDL texture of a picture, made the way SDL's software renderer copies it fastest: at the
// scale the output shows it (see picture_scale.h), so that most copies are unscaled, and in the
// output's own pixel format, which SDL copies with its direct blitters where any other format
// takes the generic one. A picture without a translucent texel gets no alpha channel, and the
// painter may draw it unblended: a plain copy of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>

namespace eng {

struct UploadedTexture {
    // Null after logging why, naming the picture.
    SDL_Texture* sdl = nullptr;
    bool opaque = false;
    // The texture's size in texels, once shrunk.
    int width = 0;
    int height = 0;
};

// `rgba` holds straight RGBA pixels (bytes R, G, B, A), rows `pitch` bytes apart, top first;
// `scale` is the picture's scale, in (0, 1]. `outputFormat` is the format of the pixels the
// renderer draws on.
UploadedTexture uploadTexture(SDL_Renderer* renderer, const std::uint8_t* rgba, int width,
                              int height, std::size_t pitch, float scale,
                              std::uint32_t outputFormat, const std::string& name);

// The 32-bit format of the output's channels with alpha in its spare byte, or without alpha;
// ARGB8888 and RGB888 for an output that is not 32-bit.
std::uint32_t withAlpha(std::uint32_t outputFormat);
std::uint32_t withoutAlpha(std::uint32_t outputFormat);

}  // namespace eng
