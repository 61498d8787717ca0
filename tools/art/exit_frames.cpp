#include "tools/art/exit_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/art/cell_art.h"
#include "tools/art/shapes.h"

namespace art {
namespace {

constexpr double THICKNESS = 16;
constexpr int SLICES = 12;
// Cairo refuses a singular matrix: an edge-on face keeps a sliver of width.
constexpr double THINNEST = 0.02;

// Maps the 108-unit cell box, centred, onto the frame: squashed across the turning axis by
// `squash` and pushed by `shift` along it.
void placeBox(cairo_t* cr, ExitTurn turn, double squash, double shift) {
    double centre = EXIT_FRAME_BOX / 2.0;
    if (turn == EXIT_TURN_VERTICAL_AXIS) {
        cairo_translate(cr, centre + shift, centre);
        cairo_scale(cr, squash, 1);
    } else {
        cairo_translate(cr, centre, centre + shift);
        cairo_scale(cr, 1, squash);
    }
    cairo_translate(cr, -CELL_BOX / 2.0, -CELL_BOX / 2.0);
}

void bodySilhouette(cairo_t* cr) {
    double body = CELL_BOX - 2 * CELL_BODY_INSET;
    roundedRect(cr, CELL_BODY_INSET, CELL_BODY_INSET, body, body, CELL_BODY_RADIUS);
}

}  // namespace

Canvas exitFrame(const Canvas& face, const CellColour& colour, ExitTurn turn, int frame) {
    Canvas canvas(EXIT_FRAME_BOX, EXIT_FRAME_BOX);
    cairo_t* cr = canvas.cr();
    double angle = 2 * std::numbers::pi * (frame - 1) / EXIT_FRAME_COUNT;
    double c = std::cos(angle);
    double s = std::sin(angle);
    double squash = std::max(std::abs(c), THINNEST);

    // The slab's edge: the silhouette swept from the back to the front. The edge facing the
    // light (up and to the left) is a little brighter.
    bool litSide = turn == EXIT_TURN_VERTICAL_AXIS ? s < 0 : s > 0;
    Rgb edge = shade(colour.base, litSide ? 0.72 : 0.5);
    for (int slice = 0; slice <= SLICES; ++slice) {
        double depth = -THICKNESS / 2 + THICKNESS * slice / SLICES;
        cairo_save(cr);
        placeBox(cr, turn, squash, depth * s);
        bodySilhouette(cr);
        cairo_restore(cr);
        setSource(cr, edge);
        cairo_fill(cr);
    }

    // The face towards the viewer: the front for the first and last quarter of the turn, the
    // back (the same tile face) in between. Turned away from the light it darkens.
    double towards = c >= 0 ? 1 : -1;
    double shift = towards * THICKNESS / 2 * s;
    cairo_save(cr);
    placeBox(cr, turn, squash, shift);
    cairo_set_source_surface(cr, face.surface(), 0, 0);
    cairo_paint(cr);
    double darkening = 0.45 * (1 - std::abs(c));
    if (turn == EXIT_TURN_HORIZONTAL_AXIS && c < 0) {
        darkening += 0.12;
    }
    bodySilhouette(cr);
    setSource(cr, rgbFromHex(0x0A0E26), darkening);
    cairo_fill(cr);
    cairo_restore(cr);
    return canvas;
}

}  // namespace art
