// Reading back the PNG pictures the software renderer writes, pixel by pixel, and the quads the
// tests draw.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/scene/draw_list.h"

namespace eng::testing {

// RGB only: the software blender rounds the destination's alpha.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Each channel within `tolerance` of the expected one (blending rounds).
inline bool near(Rgb actual, Rgb expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

class Picture {
  public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Picture pixels: (0, 0) is the top-left.
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + surface_->pitch * y;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// A quad over a world rectangle: solid when `texture` is null.
inline DrawQuad quadOver(Rect world, Color4B color, Texture* texture = nullptr) {
    return quadForRect(AffineTransform::identity(), world, texture, Rect(0, 0, 1, 1), color);
}

// A texture of decoded pixels, rows top first, given as RGBA colours.
inline Texture* pixelTexture(int width, int height, const std::vector<Color4B>& texels) {
    std::vector<std::uint8_t> bytes;
    for (Color4B c : texels) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    Texture* texture = Texture::create("", width, height);
    texture->setPixels(std::move(bytes));
    return texture;
}

}  // namespace eng::testing
