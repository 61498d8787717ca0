/*
 * Draws the icons, a coin, a gold crown and a pointing hand; all but the hand, which has a fixed
 * size, are measured in fractions of the size passed in. For an icon, drawIcon sets the colour
 * once and calls a helper that paints with whatever source it finds, so the helpers rely on its
 * save and restore. The other pictures set their own colours and paint from back to front, later
 * layers covering earlier ones. Cairo's plain fill and stroke use up the current path, so a shape
 * needing both is traced twice or kept with a preserving fill.
 */
#include "tools/art/icons.h"

#include <cmath>
#include <numbers>

#include "tools/art/blur.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"

namespace art {
namespace {

constexpr double PI = std::numbers::pi;

// Cairo measures angles from the right-hand direction towards positive y, which is down the
// screen: 90 points down and -90 points up.
double radians(double degrees) {
    return degrees * PI / 180;
}

// Strokes the current path with the current source and uses the path up. The round caps reach half
// the width beyond each end, and the width, cap and join stay set until the caller restores the
// context.
void strokeRound(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A circular arrow of radius r from `fromDegrees` to `toDegrees` (clockwise on screen). The
// head sits on the arc's end: its base across the arc, its tip along the direction of travel.
void circularArrow(cairo_t* cr, double cx, double cy, double r, double fromDegrees,
                   double toDegrees, double width) {
    // An arc is joined by a straight line to any current point, so a leftover path would add a
    // stray stroke.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, radians(fromDegrees), radians(toDegrees));
    strokeRound(cr, width);
    double end = radians(toDegrees);
    double baseX = cx + r * std::cos(end), baseY = cy + r * std::sin(end);
    // The tangent in the direction of growing angle. At an end of 200 degrees it is about (0.34,
    // -0.94), so on the left of the circle the head points up.
    double alongX = -std::sin(end), alongY = std::cos(end);
    double outX = std::cos(end), outY = std::sin(end);
    // With a stroke of 10 the tip lies 22 beyond the arc's end and the base is 32 across, so the
    // gap after an arc must leave room for the head.
    double length = width * 2.2, half = width * 1.6;
    cairo_move_to(cr, baseX + alongX * length, baseY + alongY * length);
    cairo_line_to(cr, baseX + outX * half, baseY + outY * half);
    cairo_line_to(cr, baseX - outX * half, baseY - outY * half);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A thin outline in the same colour rounds the head's corners and adds 0.15 of the stroke
    // width all round.
    cairo_set_line_width(cr, width * 0.3);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void drawPause(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.28, cy - s * 0.34, s * 0.19, s * 0.68, s * 0.07);
    roundedRect(cr, cx + s * 0.09, cy - s * 0.34, s * 0.19, s * 0.68, s * 0.07);
    cairo_fill(cr);
}

void drawClose(cairo_t* cr, double cx, double cy, double s) {
    double h = s * 0.28;
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    // Both arms go into one path and one stroke, so a translucent colour is not laid down twice
    // where they cross.
    cairo_move_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx - h, cy + h);
    strokeRound(cr, s * 0.15);
}

void drawShare(cairo_t* cr, double cx, double cy, double s) {
    double ax = cx + s * 0.24, ay = cy - s * 0.26;
    double bx = cx - s * 0.24, by = cy;
    double dx = cx + s * 0.24, dy = cy + s * 0.26;
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, dx, dy);
    // The links are stroked before the discs, which then cover the line ends and the bend.
    strokeRound(cr, s * 0.08);
    circlePath(cr, ax, ay, s * 0.13);
    circlePath(cr, bx, by, s * 0.13);
    circlePath(cr, dx, dy, s * 0.13);
    cairo_fill(cr);
}

void drawSpeaker(cairo_t* cr, double cx, double cy, double s) {
    double left = cx - s * 0.36;
    cairo_move_to(cr, left, cy - s * 0.12);
    cairo_line_to(cr, left + s * 0.16, cy - s * 0.12);
    cairo_line_to(cr, left + s * 0.38, cy - s * 0.32);
    cairo_line_to(cr, left + s * 0.38, cy + s * 0.32);
    cairo_line_to(cr, left + s * 0.16, cy + s * 0.12);
    cairo_line_to(cr, left, cy + s * 0.12);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.05);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // The waves are centred on the mouth of the cone, at cx + 0.02 s, with radii of 0.3 s and 0.45
    // s.
    double waveX = left + s * 0.38;
    for (int wave = 1; wave <= 2; ++wave) {
        cairo_new_path(cr);
        cairo_arc(cr, waveX, cy, s * (0.15 + 0.15 * wave), radians(-48), radians(48));
        strokeRound(cr, s * 0.075);
    }
}

void drawVibrate(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.17, cy - s * 0.34, s * 0.34, s * 0.68, s * 0.08);
    cairo_set_line_width(cr, s * 0.075);
    cairo_stroke(cr);
    roundedRect(cr, cx - s * 0.05, cy + s * 0.2, s * 0.1, s * 0.05, s * 0.025);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying each sideways step by side mirrors the zigzag, so its teeth point away from
        // the body on both sides.
        double x = cx + side * s * 0.29;
        cairo_move_to(cr, x, cy - s * 0.2);
        cairo_line_to(cr, x + side * s * 0.07, cy - s * 0.1);
        cairo_line_to(cr, x, cy);
        cairo_line_to(cr, x + side * s * 0.07, cy + s * 0.1);
        cairo_line_to(cr, x, cy + s * 0.2);
        strokeRound(cr, s * 0.06);
    }
}

void drawRotate(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.31;
    // Two arcs of 120 degrees, half a turn apart, leave gaps of 60 degrees for the heads to point
    // into.
    circularArrow(cr, cx, cy, r, 200, 320, s * 0.085);
    circularArrow(cr, cx, cy, r, 20, 140, s * 0.085);
    roundedRect(cr, cx - s * 0.11, cy - s * 0.11, s * 0.22, s * 0.22, s * 0.05);
    cairo_fill(cr);
}

void drawPlus(cairo_t* cr, double cx, double cy, double s) {
    double h = s * 0.3;
    cairo_move_to(cr, cx - h, cy);
    cairo_line_to(cr, cx + h, cy);
    cairo_move_to(cr, cx, cy - h);
    cairo_line_to(cr, cx, cy + h);
    strokeRound(cr, s * 0.17);
}

void drawCheck(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.22);
    strokeRound(cr, s * 0.14);
}

void drawShield(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.38);
    // The outline runs down the right side to the bottom point and back up the left. The left
    // curves repeat the right ones mirrored and in reverse order, so a change to one side needs
    // the same change on the other.
    cairo_curve_to(cr, cx + s * 0.16, cy - s * 0.28, cx + s * 0.3, cy - s * 0.28, cx + s * 0.32,
                   cy - s * 0.26);
    cairo_curve_to(cr, cx + s * 0.32, cy + s * 0.06, cx + s * 0.2, cy + s * 0.28, cx, cy + s * 0.4);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.28, cx - s * 0.32, cy + s * 0.06, cx - s * 0.32,
                   cy - s * 0.26);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.28, cx - s * 0.16, cy - s * 0.28, cx,
                   cy - s * 0.38);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawDocument(cairo_t* cr, double cx, double cy, double s) {
    double left = cx - s * 0.27, top = cy - s * 0.36;
    double width = s * 0.54, height = s * 0.72, fold = s * 0.16;
    cairo_move_to(cr, left, top);
    // The top edge stops short by the fold and the next line slants down to the right edge, which
    // cuts off the corner.
    cairo_line_to(cr, left + width - fold, top);
    cairo_line_to(cr, left + width, top + fold);
    cairo_line_to(cr, left + width, top + height);
    cairo_line_to(cr, left, top + height);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    for (int line = 0; line < 3; ++line) {
        // The lines lie 0.26, 0.40 and 0.54 s below the top of a page 0.72 s high.
        double y = top + s * (0.26 + 0.14 * line);
        cairo_move_to(cr, left + s * 0.12, y);
        cairo_line_to(cr, left + width - s * 0.12, y);
    }
    strokeRound(cr, s * 0.06);
}

void crownPath(cairo_t* cr, double cx, double cy, double s) {
    double left = cx - s * 0.4, right = cx + s * 0.4;
    double base = cy + s * 0.24, rim = cy + s * 0.06;
    cairo_move_to(cr, left, base);
    cairo_line_to(cr, left - s * 0.02, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.2, rim - s * 0.02);
    cairo_line_to(cr, cx, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.2, rim - s * 0.02);
    cairo_line_to(cr, right + s * 0.02, cy - s * 0.2);
    cairo_line_to(cr, right, base);
    cairo_close_path(cr);
}

}  // namespace

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb colour, double alpha) {
    cairo_save(cr);
    // Saving the context does not save the path, so whatever the caller left is dropped here and
    // the path is cleared again at the end. The save does cover the colour, line width, cap and
    // join that the helpers change.
    cairo_new_path(cr);
    setSource(cr, colour, alpha);
    switch (icon) {
        case ICON_PAUSE:
            drawPause(cr, cx, cy, size);
            break;
        case ICON_CLOSE:
            drawClose(cr, cx, cy, size);
            break;
        case ICON_REPLAY:
            // The arc sweeps 260 degrees and leaves a gap of 100 at the upper left, where the head
            // sits.
            circularArrow(cr, cx, cy + size * 0.02, size * 0.3, -60, 200, size * 0.1);
            break;
        case ICON_SHARE:
            drawShare(cr, cx, cy, size);
            break;
        case ICON_STAR:
            starPath(cr, cx, cy + size * 0.03, size * 0.42, size * 0.19, 5);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, size * 0.06);
            // The stroke over the fill rounds the points and widens the star by 0.03 of the size
            // all round.
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case ICON_SPEAKER:
            drawSpeaker(cr, cx, cy, size);
            break;
        case ICON_VIBRATE:
            drawVibrate(cr, cx, cy, size);
            break;
        case ICON_ROTATE:
            drawRotate(cr, cx, cy, size);
            break;
        case ICON_PLUS:
            drawPlus(cr, cx, cy, size);
            break;
        case ICON_CHECK:
            drawCheck(cr, cx, cy, size);
            break;
        case ICON_SHIELD:
            drawShield(cr, cx, cy, size);
            break;
        case ICON_DOCUMENT:
            drawDocument(cr, cx, cy, size);
            break;
        case ICON_CROWN:
            crownPath(cr, cx, cy, size);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, size * 0.05);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Draws the bar twice: a wide stroke in the gap colour cuts through what lies below, then a
// narrower one in the icon's colour leaves (0.2 - 0.09) / 2 = 0.055 of the size clear on each
// side. The gap colour should therefore match the background. The context should have no path
// pending, because the first stroke would draw it as well.
void drawSlash(cairo_t* cr, double cx, double cy, double size, Rgb colour, Rgb gap) {
    cairo_save(cr);
    double h = size * 0.4;
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    setSource(cr, gap);
    strokeRound(cr, size * 0.2);
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    setSource(cr, colour);
    strokeRound(cr, size * 0.09);
    cairo_restore(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double radius) {
    cairo_save(cr);
    circlePath(cr, cx, cy + radius * 0.08, radius);
    setSource(cr, GOLD_DEEP);
    cairo_fill(cr);
    circlePath(cr, cx, cy, radius);
    setLinearGradient(cr, 0, cy - radius, rgbFromHex(0xFFE58A), 0, cy + radius, GOLD_DEEP);
    cairo_fill(cr);
    // This disc's gradient runs the other way, dark at the top, so the ring left visible between
    // 0.76 and 0.68 of the radius looks like a step down into the coin.
    circlePath(cr, cx, cy, radius * 0.76);
    setLinearGradient(cr, 0, cy - radius, GOLD_DEEP, 0, cy + radius, rgbFromHex(0xFFE27A));
    cairo_fill(cr);
    circlePath(cr, cx, cy, radius * 0.68);
    setLinearGradient(cr, 0, cy - radius, rgbFromHex(0xFFE070), 0, cy + radius, GOLD);
    cairo_fill(cr);
    // A dark star slightly lower shows as an edge beneath the light one drawn next.
    starPath(cr, cx, cy + radius * 0.04, radius * 0.44, radius * 0.2, 5);
    setSource(cr, GOLD_DEEP, 0.9);
    cairo_fill(cr);
    starPath(cr, cx, cy, radius * 0.44, radius * 0.2, 5);
    setSource(cr, rgbFromHex(0xFFF3C4));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The highlight lies at the upper left, midway across the rim, which runs from 0.76 to 1 of
    // the radius.
    cairo_arc(cr, cx, cy, radius * 0.88, radians(200), radians(250));
    setSource(cr, WHITE, 0.8);
    strokeRound(cr, radius * 0.1);
    cairo_restore(cr);
}

void drawGoldCrown(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    crownPath(cr, cx, cy + size * 0.04, size);
    setSource(cr, GOLD_DEEP);
    cairo_fill(cr);
    crownPath(cr, cx, cy, size);
    // The gradient ends match the middle tip and the base of crownPath.
    setLinearGradient(cr, 0, cy - size * 0.32, rgbFromHex(0xFFE78F), 0, cy + size * 0.24, GOLD);
    cairo_fill_preserve(cr);
    setSource(cr, rgbFromHex(0xB0620E), 0.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.035);
    cairo_stroke(cr);
    // The band spans 0.16 to 0.28 of the size below the centre and so covers the crown's base line
    // at 0.24.
    roundedRect(cr, cx - size * 0.41, cy + size * 0.16, size * 0.82, size * 0.12, size * 0.04);
    setSource(cr, rgbFromHex(0xF2A52A));
    cairo_fill(cr);
    // The balls sit just above the three tips of crownPath and must be moved along with them.
    const double tips[3][2] = {{-0.42, -0.22}, {0, -0.35}, {0.42, -0.22}};
    for (const auto& tip : tips) {
        circlePath(cr, cx + tip[0] * size, cy + tip[1] * size, size * 0.06);
        setSource(cr, rgbFromHex(0xFFF1B8));
        cairo_fill(cr);
    }
    circlePath(cr, cx, cy + size * 0.05, size * 0.07);
    setSource(cr, CELL_COLOURS[0].base);
    cairo_fill(cr);
    cairo_restore(cr);
}

Canvas handPicture() {
    constexpr int WIDTH = 112;
    constexpr int HEIGHT = 132;
    Canvas canvas(WIDTH, HEIGHT);
    // The parts, drawn upright with the fingertip at the origin, from the back to the front: each
    // part's own outline then separates it from the parts behind.
    struct Part {
        double x, y, width, height, radius, turnDegrees;
    };
    constexpr Part PARTS[] = {
        {-12, 50, 70, 52, 20, 0},  // palm
        {42, 46, 17, 32, 8.5, 0},  // little finger, folded
        {27, 40, 19, 38, 9.5, 0},  // ring finger, folded
        {10, 34, 20, 42, 10, 0},   // middle finger, folded
        {-8, 60, 18, 40, 9, -48},  // thumb
        {-11, 0, 22, 70, 11, 0},   // index finger
    };
    // Adds one part to the current path, turned about its own centre. Cairo stores path points
    // already transformed, so the shape stays in place after the restore and the turn does not
    // affect the next part.
    auto partPath = [](cairo_t* cr, const Part& part) {
        cairo_save(cr);
        cairo_translate(cr, part.x + part.width / 2, part.y + part.height / 2);
        cairo_rotate(cr, radians(part.turnDegrees));
        roundedRect(cr, -part.width / 2, -part.height / 2, part.width, part.height, part.radius);
        cairo_restore(cr);
    };
    // Puts the fingertip at (15.2, 13.2) on the canvas and turns the hand 24 degrees
    // anticlockwise, so the finger points to the upper left and the palm lies to the lower right.
    auto place = [](cairo_t* cr) {
        cairo_translate(cr, WIDTH * 0.1 + 4, HEIGHT * 0.1);
        cairo_rotate(cr, radians(-24));
    };

    Canvas shadow(WIDTH, HEIGHT);
    cairo_save(shadow.cr());
    // Applied before the hand's own turn, so the shadow falls 3 right and 5 down in canvas
    // directions.
    cairo_translate(shadow.cr(), 3, 5);
    place(shadow.cr());
    for (const Part& part : PARTS) {
        partPath(shadow.cr(), part);
    }
    cairo_restore(shadow.cr());
    // All parts form one path filled once, so the half-transparent shadow does not darken where
    // they overlap. The winding rule keeps those overlaps solid; with even-odd they could become
    // holes.
    cairo_set_fill_rule(shadow.cr(), CAIRO_FILL_RULE_WINDING);
    setSource(shadow.cr(), rgbFromHex(0x050818), 0.5);
    cairo_fill(shadow.cr());
    blur(shadow, 3);
    canvas.paint(shadow, 0, 0);

    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    place(cr);
    // Each part is stroked and then filled, and the fill hides the inner half of the 4.5 stroke,
    // leaving 2.25 of outline outside the shape.
    for (const Part& part : PARTS) {
        partPath(cr, part);
        setSource(cr, rgbFromHex(0x59628F));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        partPath(cr, part);
        // Set in the hand's own space after partPath has undone its turn, so the parts share one
        // gradient and the shading runs on from one to the next.
        setLinearGradient(cr, -20, 0, WHITE, 60, 100, rgbFromHex(0xD6DDF0));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return canvas;
}

}  // namespace art
