// Colours of the art as floating-point RGB in [0, 1], with the few operations the drawing
// needs: mixing, shading and the perceived lightness that keeps the cell colours apart.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Rgb rgbFromHex(std::uint32_t hex) {
    return Rgb{double((hex >> 16) & 0xFF) / 255.0, double((hex >> 8) & 0xFF) / 255.0,
               double(hex & 0xFF) / 255.0};
}

constexpr Rgb mix(Rgb from, Rgb to, double share) {
    return Rgb{from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
               from.b + (to.b - from.b) * share};
}

// Multiplies every channel, clamped to 1: below 1 darkens, above 1 brightens.
constexpr Rgb shade(Rgb colour, double factor) {
    return Rgb{std::min(1.0, colour.r * factor), std::min(1.0, colour.g * factor),
               std::min(1.0, colour.b * factor)};
}

constexpr Rgb WHITE{1, 1, 1};
constexpr Rgb BLACK{0, 0, 0};

// CIE L* (0 black to 100 white) of an sRGB colour.
inline double lightness(Rgb colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    double luminance =
        0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
    return luminance > 216.0 / 24389.0 ? 116.0 * std::cbrt(luminance) - 16.0
                                       : luminance * 24389.0 / 27.0;
}

}  // namespace art
