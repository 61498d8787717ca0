// The icons of the buttons and labels, each drawn into a square of `size` centred on (cx, cy)
// in one colour, so that a button can put them on any plate.
#pragma once

#include "tools/art/canvas.h"

namespace art {

enum Icon {
    ICON_PAUSE,
    ICON_CLOSE,
    ICON_REPLAY,
    ICON_SHARE,
    ICON_STAR,
    ICON_SPEAKER,
    ICON_VIBRATE,
    ICON_ROTATE,
    ICON_PLUS,
    ICON_CHECK,
    ICON_SHIELD,
    ICON_DOCUMENT,
    ICON_CROWN,
};

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb colour,
              double alpha = 1);
// A diagonal stroke across an icon: the switch's "off" state.
void drawSlash(cairo_t* cr, double cx, double cy, double size, Rgb colour, Rgb gap);
// A gold coin with a rim and a star struck in it.
void drawCoin(cairo_t* cr, double cx, double cy, double radius);
// A golden crown with jewels: the best score's sign.
void drawGoldCrown(cairo_t* cr, double cx, double cy, double size);

// The pointing hand of the tutorial and the rotate hint: a white glove whose index fingertip
// lies near the top-left corner, at 10 % of the width and 10 % of the height.
Canvas handPicture();

}  // namespace art
