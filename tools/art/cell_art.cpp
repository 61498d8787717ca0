#include "tools/art/cell_art.h"

#include <cmath>
#include <numbers>

#include "tools/art/blur.h"
#include "tools/art/shapes.h"

namespace art {
namespace {

constexpr double BODY = CELL_BOX - 2 * CELL_BODY_INSET;

void bodyPath(cairo_t* cr) {
    roundedRect(cr, CELL_BODY_INSET, CELL_BODY_INSET, BODY, BODY, CELL_BODY_RADIUS);
}

// The face sits inside the body; the thicker band below it reads as the tile's depth.
struct FaceBox {
    double x, y, width, height, radius;
};
constexpr FaceBox PLAIN_FACE{9, 8, 90, 85, 15};
constexpr FaceBox RAISED_FACE{9, 6, 90, 80, 15};
// Marks are drawn a little larger than their nominal sizes so that they read in the tray too.
constexpr double MARK_SCALE = 1.12;

void barPath(cairo_t* cr, double cx, double cy, double length, double thickness,
             double turnDegrees) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turnDegrees * std::numbers::pi / 180);
    roundedRect(cr, -length / 2, -thickness / 2, length, thickness, thickness / 2);
    cairo_restore(cr);
}

void markPath(cairo_t* cr, CellMark mark, double cx, double cy, double unit) {
    switch (mark) {
        // Two dots, one above the other, clear of the middle where most other marks lie.
        case CELL_MARK_DOTS:
            circlePath(cr, cx, cy - 11 * unit, 6.5 * unit);
            circlePath(cr, cx, cy + 11 * unit, 6.5 * unit);
            break;
        // Small and thick, inside the open diamond's hollow.
        case CELL_MARK_RING:
            circlePath(cr, cx, cy, 9.5 * unit);
            // The inner circle runs the other way round, so the winding fill leaves a hole.
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, 4 * unit, 0, -2 * std::numbers::pi);
            cairo_close_path(cr);
            break;
        // An open diamond: its hollow keeps it apart from the marks that fill the middle.
        case CELL_MARK_DIAMOND: {
            const double outer = 18 * unit, inner = 12 * unit;
            diamondPath(cr, cx, cy, outer);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, cy - inner);
            cairo_line_to(cr, cx - inner, cy);
            cairo_line_to(cr, cx, cy + inner);
            cairo_line_to(cr, cx + inner, cy);
            cairo_close_path(cr);
            break;
        }
        case CELL_MARK_CROSS:
            barPath(cr, cx, cy, 30 * unit, 8.5 * unit, 45);
            barPath(cr, cx, cy, 30 * unit, 8.5 * unit, -45);
            break;
        case CELL_MARK_BAR:
            barPath(cr, cx, cy, 32 * unit, 9.5 * unit, 0);
            break;
        case CELL_MARK_STAR:
            starPath(cr, cx, cy, 17 * unit, 7.5 * unit, 5);
            break;
    }
}

}  // namespace

void drawCellMark(cairo_t* cr, CellMark mark, double cx, double cy, double unit, Rgb fill,
                  double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    markPath(cr, mark, cx, cy, unit);
    // The two bars of the cross overlap: nonzero winding keeps their crossing filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setSource(cr, fill, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// The mark: raised and pale on the deeper colours, pressed in and dark on the light ones, so
// that it stands out on every colour.
void drawFaceMark(cairo_t* cr, const CellColour& colour, double cx, double cy) {
    const Rgb base = colour.base;
    if (lightness(base) > 75) {
        drawCellMark(cr, colour.mark, cx, cy + 1.5, MARK_SCALE, WHITE, 0.55);
        drawCellMark(cr, colour.mark, cx, cy, MARK_SCALE, shade(base, 0.6), 0.95);
    } else {
        drawCellMark(cr, colour.mark, cx, cy + 2, MARK_SCALE, shade(base, 0.45), 0.55);
        drawCellMark(cr, colour.mark, cx, cy, MARK_SCALE, mix(base, WHITE, 0.66), 0.95);
    }
}

}  // namespace

void drawCellFace(cairo_t* cr, const CellColour& colour, bool raised, bool withMark) {
    const Rgb base = colour.base;
    const FaceBox face = raised ? RAISED_FACE : PLAIN_FACE;
    cairo_save(cr);

    // Body: light along the top edge, deep below, so the band around the face is a bevel.
    bodyPath(cr);
    setLinearGradient(cr, 0, CELL_BODY_INSET, mix(base, WHITE, 0.38), 0, CELL_BODY_INSET + BODY,
                      shade(base, raised ? 0.52 : 0.6));
    cairo_fill(cr);

    // Face.
    roundedRect(cr, face.x, face.y, face.width, face.height, face.radius);
    setLinearGradient(cr, 0, face.y, mix(base, WHITE, 0.14), 0, face.y + face.height,
                      shade(base, 0.9));
    cairo_fill_preserve(cr);
    setSource(cr, shade(base, 0.7), 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    // Gloss over the upper part of the face, fading downwards.
    cairo_save(cr);
    roundedRect(cr, face.x, face.y, face.width, face.height, face.radius);
    cairo_clip(cr);
    double glossHeight = face.height * 0.46;
    roundedRect(cr, face.x + 4, face.y + 3, face.width - 8, glossHeight, 13);
    setLinearGradient(cr, 0, face.y + 3, WHITE, 0, face.y + 3 + glossHeight, WHITE,
                      raised ? 0.5 : 0.42, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);

    // A small specular spot near the top-left corner, where the light comes from.
    cairo_pattern_t* spot = cairo_pattern_create_radial(24, 19, 0, 24, 19, 8);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
    cairo_set_source(cr, spot);
    circlePath(cr, 24, 19, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);

    if (withMark) {
        drawFaceMark(cr, colour, face.x + face.width / 2, face.y + face.height / 2 + 2);
    }

    // A crisp dark edge so that neighbouring tiles on the board stay apart.
    bodyPath(cr);
    setSource(cr, shade(base, 0.42), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Canvas cellFace(const CellColour& colour, bool raised) {
    Canvas canvas(CELL_BOX, CELL_BOX);
    drawCellFace(canvas.cr(), colour, raised);
    return canvas;
}

Canvas cellOutline() {
    Canvas canvas(CELL_BOX, CELL_BOX);
    cairo_t* cr = canvas.cr();
    Canvas glow(CELL_BOX, CELL_BOX);
    roundedRect(glow.cr(), 8, 8, CELL_BOX - 16, CELL_BOX - 16, 17);
    setSource(glow.cr(), WHITE, 0.8);
    cairo_set_line_width(glow.cr(), 8);
    cairo_stroke(glow.cr());
    blur(glow, 2);
    canvas.paint(glow, 0, 0);
    roundedRect(cr, 8, 8, CELL_BOX - 16, CELL_BOX - 16, 17);
    setSource(cr, WHITE, 0.14);
    cairo_fill_preserve(cr);
    setSource(cr, WHITE);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return canvas;
}

Canvas cellTip() {
    Canvas canvas(CELL_BOX, CELL_BOX);
    cairo_t* cr = canvas.cr();
    bodyPath(cr);
    setSource(cr, WHITE, 0.55);
    cairo_fill(cr);
    roundedRect(cr, PLAIN_FACE.x, PLAIN_FACE.y, PLAIN_FACE.width, PLAIN_FACE.height,
                PLAIN_FACE.radius);
    setLinearGradient(cr, 0, PLAIN_FACE.y, WHITE, 0, PLAIN_FACE.y + PLAIN_FACE.height, WHITE, 0.55,
                      0.25);
    cairo_fill(cr);
    roundedRect(cr, CELL_BODY_INSET + 1.5, CELL_BODY_INSET + 1.5, BODY - 3, BODY - 3,
                CELL_BODY_RADIUS - 1.5);
    setSource(cr, WHITE, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return canvas;
}

Canvas cellShadow() {
    constexpr int SIZE = 64;
    Canvas canvas(SIZE, SIZE);
    roundedRect(canvas.cr(), 7, 7, SIZE - 14, SIZE - 14, 10);
    setSource(canvas.cr(), rgbFromHex(0x050818), 0.62);
    cairo_fill(canvas.cr());
    blur(canvas, 3);
    return canvas;
}

Canvas cellFallShadow() {
    constexpr int SIZE = 64;
    Canvas canvas(SIZE, SIZE);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, SIZE / 2.0, SIZE / 2.0);
    cairo_scale(cr, 22, 10);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setSource(cr, rgbFromHex(0x050818), 0.55);
    cairo_fill(cr);
    blur(canvas, 4);
    return canvas;
}

}  // namespace art
