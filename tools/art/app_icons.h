// The browser build's app icons, for the web app manifest and the home screen: four tiles of
// the cell colours on the night-blue backdrop, one quarter of them lifted as a piece would be.
#pragma once

#include "tools/art/canvas.h"

namespace art {

// A square icon of `size` pixels with rounded corners. A maskable icon fills the whole square
// and keeps its tiles inside the middle 80 %, which every launcher's mask leaves visible.
Canvas appIcon(int size, bool maskable);

}  // namespace art
