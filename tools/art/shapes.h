// Paths the art is built from. Each adds a closed path to the current one of `cr`.
#pragma once

#include <cairo.h>

namespace art {

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
// A star of `points` tips; the first tip points up when `turnDegrees` is 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDegrees = 0);
// A square standing on a corner, `half` from the centre to each corner.
void diamondPath(cairo_t* cr, double cx, double cy, double half);
void circlePath(cairo_t* cr, double cx, double cy, double radius);

}  // namespace art
