/*
 * Converts linear RGB to CIELAB, measures the distance between two Lab colours, and simulates
 * reduced colour vision with a matrix or a luminance sum. A caller normally goes from
 * linearFromSrgb through simulate to labFromLinear and hands two results to deltaE2000. The
 * matrices and the Lab conversion expect linear light, so sRGB values must be decoded first. The
 * functions keep no state and share only constants.
 */
#include "tests/resources/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colour {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency" (IEEE TVCG 15(6), 2009): the matrices at severity 1.0, on linear RGB.
constexpr Matrix PROTANOPIA = {{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
constexpr Matrix DEUTERANOPIA = {{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr Matrix TRITANOPIA = {{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};
// Only the luminance of sRGB's primaries is left.
constexpr std::array<double, 3> LUMINANCE = {0.2126, 0.7152, 0.0722};

// D65 white.
constexpr double WHITE_X = 0.95047, WHITE_Y = 1.0, WHITE_Z = 1.08883;

// A cube root, with a straight line for dark values, where the root would be too steep. The two
// meet at EPSILON, where both give 24/116. At zero the line gives 16/116, so black comes out as l
// = 0.
double labCurve(double t) {
    constexpr double EPSILON = 216.0 / 24389.0;
    constexpr double KAPPA = 24389.0 / 27.0;
    return t > EPSILON ? std::cbrt(t) : (KAPPA * t + 16) / 116;
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

double clip(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// Each matrix row sums to about 1, so greys pass almost unchanged. Strong colours can leave the
// range: pure green under PROTANOPIA gives a red of 1.052583, which is clipped to 1.
Rgb apply(const Matrix& m, Rgb c) {
    return {clip(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b),
            clip(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
            clip(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}

}  // namespace

double linearFromSrgb(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double srgbFromLinear(double value) {
    return value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055;
}

Lab labFromLinear(Rgb c) {
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    // Dividing by the white point first makes (1, 1, 1) come out at about l = 100 with a and b
    // near 0.
    const double fx = labCurve(x / WHITE_X), fy = labCurve(y / WHITE_Y), fz = labCurve(z / WHITE_Z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE2000(Lab one, Lab two) {
    const double c1 = std::hypot(one.a, one.b), c2 = std::hypot(two.a, two.b);
    const double meanC = (c1 + c2) / 2;
    const double meanC7 = std::pow(meanC, 7);
    // Stretches the a axis for dull colours: g nears 0.5 as the mean chroma nears 0, is about
    // 0.146 at 25 and fades out above that.
    const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
    const double cp1 = std::hypot(a1, one.b), cp2 = std::hypot(a2, two.b);
    // Hue in degrees from 0 to 360. A grey has no hue and counts as 0.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) {
            return 0.0;
        }
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(one.b, a1), hp2 = hue(two.b, a2);

    const double dL = two.l - one.l;
    const double dC = cp2 - cp1;
    double dh = 0;
    // The difference goes the short way round the circle: hues 350 and 10 give -340, which becomes
    // 20. If either colour is grey, it stays 0.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180) {
            dh -= 360;
        } else if (dh < -180) {
            dh += 360;
        }
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double meanL = (one.l + two.l) / 2;
    const double meanCp = (cp1 + cp2) / 2;
    // The mean must lie on the shorter arc as well: 350 and 10 give (360 - 360) / 2 = 0, not 180.
    // With a grey the sum is left unhalved; the grey adds 0, so the other colour's hue stands.
    double meanH = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180) {
            meanH /= 2;
        } else {
            meanH = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2 : (hp1 + hp2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) +
                     0.24 * std::cos(radians(2 * meanH)) + 0.32 * std::cos(radians(3 * meanH + 6)) -
                     0.20 * std::cos(radians(4 * meanH - 63));
    // Peaks at hue 275, in the blues, and falls off quickly, so the rotation term rt hardly counts
    // elsewhere.
    const double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double meanCp7 = std::pow(meanCp, 7);
    const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7)));
    const double lFromMid = std::pow(meanL - 50, 2);
    const double sl = 1 + 0.015 * lFromMid / std::sqrt(20 + lFromMid);
    const double sc = 1 + 0.045 * meanCp;
    const double sh = 1 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

std::string_view visionName(Vision vision) {
    switch (vision) {
        case VISION_PROTANOPIA:
            return "protanopia";
        case VISION_DEUTERANOPIA:
            return "deuteranopia";
        case VISION_TRITANOPIA:
            return "tritanopia";
        case VISION_GREYSCALE:
            return "greyscale";
    }
    return "?";
}

Rgb simulate(Vision vision, Rgb c) {
    switch (vision) {
        case VISION_PROTANOPIA:
            return apply(PROTANOPIA, c);
        case VISION_DEUTERANOPIA:
            return apply(DEUTERANOPIA, c);
        case VISION_TRITANOPIA:
            return apply(TRITANOPIA, c);
        case VISION_GREYSCALE: {
            const double y = clip(LUMINANCE[0] * c.r + LUMINANCE[1] * c.g + LUMINANCE[2] * c.b);
            return {y, y, y};
        }
    }
    // Reached only by a value outside the enumeration.
    return c;
}

}  // namespace colour
