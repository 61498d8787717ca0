/*
 * Draws the popup parts and label backgrounds, each function painting a new canvas that it returns
 * by value. No state passes from one call to the next. Within a function the order of the fills is
 * the order of depth, so a shape drawn later covers those before it. Soft shadows are blurred on a
 * canvas of their own and painted in first, which keeps the edges above them sharp.
 */
#include "tools/art/panels.h"

#include <cmath>

#include "tools/art/blur.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"
#include "tools/art/text_art.h"

namespace art {

// The inner field takes 56 off the width and 150 off the height, so a panel has to be larger than
// that.
Canvas popupPanel(int width, int height) {
    Canvas canvas(width + 2 * PANEL_SHADOW_ROOM, height + 2 * PANEL_SHADOW_ROOM);
    cairo_t* cr = canvas.cr();
    // The panel sits 6 pixels above centre, at y = 18, and its shadow 12 lower, at 30. That leaves
    // 18 pixels below the shadow for the blur to fade out.
    double x = PANEL_SHADOW_ROOM, y = PANEL_SHADOW_ROOM - 6;
    double radius = 46;

    Canvas shadow(canvas.width(), canvas.height());
    roundedRect(shadow.cr(), x, y + 12, width, height, radius);
    setSource(shadow.cr(), rgbFromHex(0x04061A), 0.55);
    cairo_fill(shadow.cr());
    blur(shadow, 6);
    canvas.paint(shadow, 0, 0);

    // A deeper rim below, the paper face above it.
    roundedRect(cr, x, y, width, height, radius);
    setSource(cr, PANEL_SHADE);
    cairo_fill(cr);
    // The face is 10 pixels shorter than the shape beneath it, so the darker rim shows along the
    // bottom.
    roundedRect(cr, x, y, width, height - 10, radius);
    setLinearGradient(cr, 0, y, PANEL_LIGHT, 0, y + height, mix(PANEL_LIGHT, PANEL_SHADE, 0.6));
    cairo_fill(cr);
    roundedRect(cr, x + 3, y + 3, width - 6, height - 16, radius - 3);
    setSource(cr, WHITE, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // An inner field, a shade deeper, frames the content.
    roundedRect(cr, x + 28, y + 110, width - 56, height - 150, radius - 16);
    setSource(cr, PANEL_SHADE, 0.45);
    cairo_fill(cr);
    return canvas;
}

Canvas titleRibbon(const std::string& title, Rgb colour, int width) {
    constexpr int HEIGHT = 120;
    constexpr double TAIL = 54;
    Canvas canvas(width, HEIGHT);
    cairo_t* cr = canvas.cr();
    double bandTop = 18, bandHeight = 78;
    // The tails behind the band, folded down.
    for (int side = -1; side <= 1; side += 2) {
        // The side is -1 for the left tail and 1 for the right, so one set of formulas serves
        // both.
        double outer = side < 0 ? 0 : width;
        double inner = side < 0 ? TAIL + 20 : width - TAIL - 20;
        cairo_move_to(cr, outer, bandTop + 22);
        cairo_line_to(cr, inner, bandTop + 22);
        cairo_line_to(cr, inner, bandTop + bandHeight + 20);
        cairo_line_to(cr, outer, bandTop + bandHeight + 20);
        // The notch of the swallowtail: minus side * 24 always points inward, to x = 24 on the
        // left and width - 24 on the right, halfway between the tail's top at 40 and bottom at
        // 116.
        cairo_line_to(cr, outer - side * 24, bandTop + 22 + (bandHeight - 2) / 2);
        cairo_close_path(cr);
        setSource(cr, shade(colour, 0.7));
        cairo_fill(cr);
        // A dark triangle below the band's end, from its lower corner to the tail's inner edge,
        // reads as the underside of the fold.
        double fold = side < 0 ? TAIL : width - TAIL;
        cairo_move_to(cr, fold, bandTop + bandHeight);
        cairo_line_to(cr, inner, bandTop + bandHeight);
        cairo_line_to(cr, inner, bandTop + bandHeight + 20);
        cairo_close_path(cr);
        setSource(cr, shade(colour, 0.45));
        cairo_fill(cr);
    }
    // Drawn after the tails, so that it hides the 20 pixels by which each reaches in behind it.
    roundedRect(cr, TAIL, bandTop, width - 2 * TAIL, bandHeight, 14);
    setLinearGradient(cr, 0, bandTop, mix(colour, WHITE, 0.25), 0, bandTop + bandHeight,
                      shade(colour, 0.9));
    cairo_fill(cr);
    roundedRect(cr, TAIL + 8, bandTop + 6, width - 2 * TAIL - 16, bandHeight * 0.4, 10);
    setSource(cr, WHITE, 0.22);
    cairo_fill(cr);

    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = 50;
    style.outline = shade(colour, 0.5);
    style.outlineWidth = 4;
    // The style is complete, with 50 as its starting size, before it is measured; a ribbon 560
    // wide leaves 412 for the title.
    style.size = sizeToFit(title, style, width - 2 * TAIL - 40);
    drawTextCentred(canvas, title, width / 2.0, bandTop + bandHeight / 2.0, style);
    return canvas;
}

Canvas textBox(int width, int height) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    double radius = height * 0.28;
    roundedRect(cr, 1, 1, width - 2, height - 2, radius);
    setSource(cr, WHITE);
    cairo_fill(cr);
    // The sunken top edge.
    cairo_save(cr);
    roundedRect(cr, 1, 1, width - 2, height - 2, radius);
    // The clip keeps the shade inside the rounded corners, and it has to be lifted before the
    // outline is stroked.
    cairo_clip(cr);
    roundedRect(cr, -4, -12, width + 8, 22, radius);
    setLinearGradient(cr, 0, 0, INK, 0, 12, INK, 0.16, 0);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 1.5, 1.5, width - 3, height - 3, radius);
    setSource(cr, INK_SOFT, 0.75);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return canvas;
}

Canvas dimCover() {
    Canvas canvas(32, 32);
    // One flat colour without border or gradient, so stretching does not change its look.
    cairo_rectangle(canvas.cr(), 0, 0, 32, 32);
    setSource(canvas.cr(), rgbFromHex(0x070A22), 0.66);
    cairo_fill(canvas.cr());
    return canvas;
}

Canvas labelPlate(int width, int height) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 1, 1, width - 2, height - 2, height / 2.0);
    setLinearGradient(cr, 0, 0, rgbFromHex(0x0B1030), 0, height, rgbFromHex(0x0B1030), 0.55, 0.35);
    // The path is kept for the outline. At an inset of 1, the 2-pixel line just reaches the canvas
    // edge without being cut.
    cairo_fill_preserve(cr);
    setSource(cr, WHITE, 0.12);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas;
}

Canvas inkLabel(const std::string& text, double size, Rgb colour) {
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = size;
    style.fillTop = colour;
    style.fillBottom = shade(colour, 0.9);
    return textPicture(text, style, 2);
}

}  // namespace art
