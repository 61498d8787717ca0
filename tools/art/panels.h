// Popup parts: the soft paper panel, its title ribbon, the text box of the name form, the dim
// cover behind a popup, the translucent plates behind the score labels and plain ink labels.
#pragma once

#include <string>

#include "tools/art/canvas.h"

namespace art {

// A rounded paper panel of `width` by `height` with a soft shadow around it (the picture is a
// little larger than the panel: PANEL_SHADOW_ROOM on every side).
inline constexpr int PANEL_SHADOW_ROOM = 24;
Canvas popupPanel(int width, int height);
// A ribbon banner with folded ends and a white title.
Canvas titleRibbon(const std::string& title, Rgb colour, int width);
// A white field with a sunken edge, for typed text.
Canvas textBox(int width, int height);
// A small square of the dimming colour; layouts stretch it over the screen.
Canvas dimCover();
// A translucent dark pill for labels shown over the backdrop.
Canvas labelPlate(int width, int height);
// Text in ink on nothing, at `size` pixels, in the Chinese face.
Canvas inkLabel(const std::string& text, double size, Rgb colour);

}  // namespace art
