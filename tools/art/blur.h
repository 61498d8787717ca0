// A soft blur for shadows and glows: three box passes each way, close to a Gaussian.
#pragma once

#include "tools/art/canvas.h"

namespace art {

// Blurs the whole canvas in place; `radius` is the box half-width in pixels (0 does nothing).
void blur(Canvas& canvas, int radius);

}  // namespace art
