// Buttons: glossy plates with a visible depth below them and a soft shadow, carrying an icon,
// a label or both; the on/off switches of the settings popup; text links.
#pragma once

#include <string>

#include "tools/art/canvas.h"
#include "tools/art/icons.h"

namespace art {

// Draws a plate: a face of `colour` lifted `depth` above its darker base.
void drawPlate(cairo_t* cr, double x, double y, double width, double height, double radius,
               double depth, Rgb colour);

// A round button `diameter` across (its shadow adds a few pixels below).
Canvas roundButton(int diameter, Rgb colour, Icon icon);
// A wide button with an optional icon before its label (UTF-8, drawn white).
Canvas pillButton(int width, int height, Rgb colour, const std::string& label, bool withIcon,
                  Icon icon);
// The settings switch: a track with a knob carrying the icon; "on" is green with the knob on
// the right, "off" grey with the knob on the left and the icon struck through.
Canvas switchPicture(Icon icon, bool on);
// An underlined text link in ink, with a small icon before it.
Canvas linkPicture(const std::string& label, Icon icon);

}  // namespace art
