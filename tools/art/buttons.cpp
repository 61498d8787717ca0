/*
 * Draws buttons, switches and links, each on a new canvas returned to the caller. Buttons and the
 * switch's knob are layered the same way: the blurred shadow first, then the plate, then the icon
 * or label, because later layers cover earlier ones. Proportions mostly follow the button's size,
 * while the shadow and its margin are fixed in pixels.
 */
#include "tools/art/buttons.h"

#include <cmath>

#include "tools/art/blur.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"
#include "tools/art/text_art.h"

namespace art {
namespace {

// Margin in pixels on each side of a button or switch. Drawing starts at y = 8 rather than 10, so
// a 100-pixel round button on its 120-pixel canvas has 8 rows free above and 12 below, where the
// lowered shadow falls.
constexpr int SHADOW_ROOM = 10;

void softShadow(Canvas& canvas, double x, double y, double width, double height, double radius) {
    // The shadow gets its own canvas because blur works on a whole canvas and would soften
    // whatever was already drawn. Equal sizes let the same coordinates serve both.
    Canvas shadow(canvas.width(), canvas.height());
    roundedRect(shadow.cr(), x, y + 5, width, height, radius);
    setSource(shadow.cr(), rgbFromHex(0x060920), 0.4);
    cairo_fill(shadow.cr());
    blur(shadow, 3);
    canvas.paint(shadow, 0, 0);
}

TextStyle labelStyle(double size) {
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = size;
    style.fillTop = WHITE;
    style.fillBottom = rgbFromHex(0xF1F3FF);
    style.shadowAlpha = 0.35;
    style.shadowOffsetY = 2;
    style.shadowBlur = 1;
    return style;
}

}  // namespace

void drawPlate(cairo_t* cr, double x, double y, double width, double height, double radius,
               double depth, Rgb colour) {
    cairo_save(cr);
    roundedRect(cr, x, y, width, height, radius);
    setSource(cr, shade(colour, 0.62));
    cairo_fill(cr);
    // The base keeps the full height and the face stops short by the depth: height 100 with depth
    // 10 gives a face of 90 and leaves a darker strip of 10 below it.
    double faceHeight = height - depth;
    roundedRect(cr, x, y, width, faceHeight, radius);
    setLinearGradient(cr, 0, y, mix(colour, WHITE, 0.28), 0, y + faceHeight, shade(colour, 0.94));
    cairo_fill(cr);
    // The gloss: a pale band across the upper half, inset from the rim.
    double inset = std::min(width, faceHeight) * 0.08;
    // The corner radius shrinks with the inset to follow the rim, but stays at least 2 so that a
    // plate with tight corners never gets a zero or negative radius.
    roundedRect(cr, x + inset, y + inset * 0.7, width - 2 * inset, faceHeight * 0.45,
                std::max(2.0, radius - inset));
    setLinearGradient(cr, 0, y, WHITE, 0, y + faceHeight * 0.5, WHITE, 0.42, 0.02);
    cairo_fill(cr);
    // Moved in by half the 1.5 line width, so the stroke's outer edge meets the plate's edge
    // instead of spilling past it.
    roundedRect(cr, x + 0.75, y + 0.75, width - 1.5, height - 1.5, radius);
    setSource(cr, shade(colour, 0.45), 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Canvas roundButton(int diameter, Rgb colour, Icon icon) {
    Canvas canvas(diameter + 2 * SHADOW_ROOM, diameter + 2 * SHADOW_ROOM);
    double x = SHADOW_ROOM, y = SHADOW_ROOM - 2;
    double depth = diameter * 0.07;
    softShadow(canvas, x, y, diameter, diameter, diameter / 2.0);
    drawPlate(canvas.cr(), x, y, diameter, diameter, diameter / 2.0, depth, colour);
    double cx = x + diameter / 2.0;
    // Centres on the face, not the whole plate, so the strip of depth at the bottom is left out.
    double cy = y + (diameter - depth) / 2.0;
    // The dark copy 2 pixels lower must come first; the white icon then covers all but its lower
    // edge.
    drawIcon(canvas.cr(), icon, cx, cy + 2, diameter * 0.56, shade(colour, 0.55), 0.5);
    drawIcon(canvas.cr(), icon, cx, cy, diameter * 0.56, WHITE);
    return canvas;
}

Canvas pillButton(int width, int height, Rgb colour, const std::string& label, bool withIcon,
                  Icon icon) {
    Canvas canvas(width + 2 * SHADOW_ROOM, height + 2 * SHADOW_ROOM);
    double x = SHADOW_ROOM, y = SHADOW_ROOM - 2;
    double depth = height * 0.1;
    double radius = height * 0.42;
    softShadow(canvas, x, y, width, height, radius);
    drawPlate(canvas.cr(), x, y, width, height, radius, depth, colour);
    double cy = y + (height - depth) / 2.0;
    TextStyle style = labelStyle(height * 0.38);
    double iconSize = height * 0.5;
    double gap = withIcon ? iconSize * 0.25 : 0;
    // The label may use what the rounded ends, icon and gap leave. At 300 by 100 with an icon that
    // is 300 - 84 - 62.5 = 153.5. The size has to be settled before measuring, since the ink
    // depends on it.
    style.size = sizeToFit(label, style, width - 2 * radius - (withIcon ? iconSize + gap : 0));
    TextInk ink = measureText(label, style);
    // Icon, gap and label are centred as one group: 120 of ink makes a total of 182.5, which
    // starts 58.75 in from the plate's left edge.
    double total = ink.width + (withIcon ? iconSize + gap : 0);
    double left = x + (width - total) / 2.0;
    if (withIcon) {
        drawIcon(canvas.cr(), icon, left + iconSize / 2, cy + 2, iconSize, shade(colour, 0.55),
                 0.5);
        drawIcon(canvas.cr(), icon, left + iconSize / 2, cy, iconSize, WHITE);
        left += iconSize + gap;
    }
    // Subtracting the ink's own offsets places the visible glyphs, not the text origin. With top
    // -30 and height 40 the baseline is cy + 10, so the ink spans cy - 20 to cy + 20.
    drawText(canvas, label, left - ink.left, cy - ink.top - ink.height / 2, style);
    return canvas;
}

Canvas switchPicture(Icon icon, bool on) {
    constexpr int WIDTH = 200;
    constexpr int HEIGHT = 100;
    Canvas canvas(WIDTH + 2 * SHADOW_ROOM, HEIGHT + 2 * SHADOW_ROOM);
    cairo_t* cr = canvas.cr();
    double x = SHADOW_ROOM, y = SHADOW_ROOM - 2;
    // The track, sunk into the panel.
    roundedRect(cr, x, y + 10, WIDTH, HEIGHT - 20, (HEIGHT - 20) / 2.0);
    Rgb track = on ? GREEN : rgbFromHex(0xC9CDDA);
    setLinearGradient(cr, 0, y + 10, shade(track, 0.78), 0, y + HEIGHT - 10,
                      mix(track, WHITE, 0.1));
    cairo_fill_preserve(cr);
    setSource(cr, shade(track, 0.6), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The knob.
    double knob = HEIGHT - 4;
    // The knob is 96 wide and overhangs the track by 4 at either end: x + 108 to x + 204 when on,
    // from x - 4 when off.
    double knobX = on ? x + WIDTH - knob + 4 : x - 4;
    softShadow(canvas, knobX, y + 2, knob, knob - 4, knob / 2);
    drawPlate(cr, knobX, y + 2, knob, knob - 4, knob / 2, 6, on ? WHITE : rgbFromHex(0xF4F5F9));
    // The knob's plate is 92 high with a depth of 6, so its face is 86 high and the icon's centre
    // lies 43 below its top.
    double cx = knobX + knob / 2, cy = y + 2 + (knob - 10) / 2;
    Rgb ink = on ? shade(GREEN, 0.8) : GREY;
    drawIcon(cr, icon, cx, cy, knob * 0.56, ink);
    if (!on) {
        drawSlash(cr, cx, cy, knob * 0.56, CORAL, rgbFromHex(0xF4F5F9));
    }
    return canvas;
}

Canvas linkPicture(const std::string& label, Icon icon) {
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = 36;
    style.fillTop = BLUE;
    style.fillBottom = shade(BLUE, 0.85);
    TextInk ink = measureText(label, style);
    double iconSize = 40;
    // Adds up a left margin of 4, the icon, a gap of 10, the ink and 4 on the right, rounded up so
    // that a fractional width is not cut off.
    int width = int(std::ceil(iconSize + 10 + ink.width + 8));
    int height = 64;
    Canvas canvas(width, height);
    drawIcon(canvas.cr(), icon, 4 + iconSize / 2, height / 2.0 - 2, iconSize, BLUE);
    double left = 4 + iconSize + 10;
    // Raised by 2, as the icon is, to keep both level and leave room for the underline.
    double baseline = height / 2.0 - ink.top - ink.height / 2 - 2;
    drawText(canvas, label, left - ink.left, baseline, style);
    cairo_move_to(canvas.cr(), left, height - 9);
    cairo_line_to(canvas.cr(), left + ink.width, height - 9);
    setSource(canvas.cr(), BLUE, 0.8);
    cairo_set_line_width(canvas.cr(), 2.5);
    cairo_stroke(canvas.cr());
    return canvas;
}

}  // namespace art
