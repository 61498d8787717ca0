// Writing finished pictures: PNG with alpha, and JPEG for the opaque backgrounds. Both give the
// same bytes for the same picture on every run. Missing folders are created.
#pragma once

#include <string>

#include "tools/art/canvas.h"

namespace art {

// False, with a line on standard error, when the file cannot be written.
bool writePng(Canvas& canvas, const std::string& path);
// The picture is taken as opaque; `quality` runs from 1 to 100.
bool writeJpeg(Canvas& canvas, const std::string& path, int quality = 90);

}  // namespace art
