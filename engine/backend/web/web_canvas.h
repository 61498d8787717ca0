// The page's canvas: its place on the page and its pixels. It takes the portrait shape of the
// design, filling the whole width and height of a page that is taller than the design (a phone)
// and the height of a wider one (a desktop), centred with bars beside it. Once chosen, that
// shape is kept: a resized page scales the canvas to fit, so the game's fit stays valid.
#pragma once

#include "engine/core/geometry.h"

namespace eng {

class WebCanvas {
  public:
    // The CSS selector of the page's canvas, as the html5 event functions take it.
    static constexpr const char* SELECTOR = "#canvas";

    // Chooses the shape for `design` and sizes the canvas's pixels to its box on the page times
    // the screen's pixel density. Returns the canvas size in pixels: the view's frame size.
    static Size fitToPage(Size design);
    // From now on the canvas has exactly `frame` pixels, in that shape scaled to fit the page,
    // whatever the page does: a watched recording is laid out for the view it was recorded in.
    static void holdFrame(Size frame);
    // A paint reached the canvas's leftmost column: the page's margins take its colours again.
    static void leftEdgeChanged();
    // A point in the page's client coordinates (CSS pixels) in canvas pixels, y downwards.
    static Vec2 clientToFrame(double clientX, double clientY);
};

}  // namespace eng
