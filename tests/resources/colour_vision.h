// The colour science the colour-safety test measures with: sRGB and CIELAB (D65), the colour
// difference CIEDE2000, and how a colour looks to eyes without one kind of cone or without hue.
#pragma once

#include <array>
#include <string_view>

namespace colour {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct Lab {
    double l = 0, a = 0, b = 0;
};

// sRGB channel values 0 to 1 to linear light and back.
double linearFromSrgb(double value);
double srgbFromLinear(double value);
Lab labFromLinear(Rgb linear);

// Sharma, Wu and Dalal's form of CIEDE2000 (kL = kC = kH = 1).
double deltaE2000(Lab one, Lab two);

enum Vision { VISION_PROTANOPIA, VISION_DEUTERANOPIA, VISION_TRITANOPIA, VISION_GREYSCALE };
inline constexpr std::array<Vision, 4> VISIONS = {VISION_PROTANOPIA, VISION_DEUTERANOPIA,
                                                  VISION_TRITANOPIA, VISION_GREYSCALE};
std::string_view visionName(Vision vision);
// The linear colour as that vision sees it, clipped to the displayable range.
Rgb simulate(Vision vision, Rgb linear);

}  // namespace colour
