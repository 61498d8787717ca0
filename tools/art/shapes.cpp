/*
 * Builds closed cairo paths from plain coordinates and leaves filling or stroking to the caller.
 * Each function opens a new sub-path first, so no line joins the shape to the point the path held
 * before and several shapes can be gathered for one fill.
 */
#include "tools/art/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The radius is cut to half the shorter side: a 40 x 10 box asked for radius 20 gets 5 and
    // becomes a pill, where larger arcs would cross.
    double r = std::min({radius, width / 2, height / 2});
    constexpr double QUARTER = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -QUARTER, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, QUARTER);
    cairo_arc(cr, x + r, y + height - r, r, QUARTER, 2 * QUARTER);
    cairo_arc(cr, x + r, y + r, r, 2 * QUARTER, 3 * QUARTER);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDegrees) {
    // Cairo's y axis points down, so minus a quarter turn is straight up.
    double start = -std::numbers::pi / 2 + turnDegrees * std::numbers::pi / 180;
    cairo_new_sub_path(cr);
    // Tips and notches alternate: 5 points make 10 vertices, 36 degrees apart, even ones on the
    // outer radius.
    for (int i = 0; i < points * 2; ++i) {
        double radius = i % 2 == 0 ? outer : inner;
        double angle = start + i * std::numbers::pi / points;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void diamondPath(cairo_t* cr, double cx, double cy, double half) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - half);
    cairo_line_to(cr, cx + half, cy);
    cairo_line_to(cr, cx, cy + half);
    cairo_line_to(cr, cx - half, cy);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

}  // namespace art
