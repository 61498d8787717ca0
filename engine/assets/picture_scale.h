// Pictures kept at the scale the output shows them. The art is drawn for the design's size, one
// texel a design unit; a window or a canvas with fewer pixels than the design shows each
// picture smaller, so keeping it decoded at full size would cost memory for detail never seen
// and make every copy a scaled one. The drawing backends shrink what they decode by the
// output's pixels per design unit (never enlarging it: that adds no detail).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// The output's pixels per design unit as a picture's scale: in (0, 1], 1 for anything not
// below it or not a number.
float pictureScaleFor(float pixelsPerUnit);

// A side of `texels` at `scale`: at least one texel.
int scaledSide(int texels, float scale);

// `pixels` (straight RGBA, rows of `width` texels `pitch` bytes apart, top first) shrunk to
// `toWidth` × `toHeight`, rows packed: each new texel is the average of the area of old texels
// it covers, channel by channel, as a linear filter shows a picture at half its size. Empty
// when the new size is not within the old one.
std::vector<std::uint8_t> shrinkRgba(const std::uint8_t* pixels, int width, int height,
                                     std::size_t pitch, int toWidth, int toHeight);

}  // namespace eng
