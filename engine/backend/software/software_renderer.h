// Pictures of a frame without a display: the draw list painted by SDL's software renderer on an
// offscreen surface and saved as PNG. The headless runner's `shot FILE` and picture tests use it.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

// The world area from (0, 0) to `visible` fills the picture of pixelWidth × pixelHeight, y up,
// over an opaque black background. Textures come from their decoded pixels, or else from their
// files; text quads are the textures the installed text rasterizer made. False, with a log line,
// when the picture cannot be made or written. SDL's software blitter spreads texture coordinates
// over width − 1 texels, so art may shift by up to a texel towards its far edges: shots show
// layout and colour, not exact art.
bool renderDrawListToPng(const DrawList& list, Size visible, int pixelWidth, int pixelHeight,
                         const std::string& path);

// The mapping the picture uses, for callers that sample it: world to picture pixel.
AffineTransform worldToPicture(Size visible, int pixelWidth, int pixelHeight);

}  // namespace eng
