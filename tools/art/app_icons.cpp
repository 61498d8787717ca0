#include "tools/art/app_icons.h"

#include "tools/art/cell_art.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"

namespace art {

namespace {

// Colours 1, 3, 4 and 5 (red, yellow, green, blue): the brightest spread of hue and lightness.
constexpr int ICON_TILE_COLOURS[2][2] = {{0, 2}, {3, 4}};

}  // namespace

Canvas appIcon(int size, bool maskable) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double corner = maskable ? 0 : size * 0.22;
    roundedRect(cr, 0, 0, size, size, corner);
    setLinearGradient(cr, 0, 0, BACKDROP_TOP, 0, size, BACKDROP_BOTTOM);
    cairo_fill(cr);

    // Two by two tiles of the 108-unit cell, spread over the icon's middle.
    const double area = size * (maskable ? 0.56 : 0.7);
    const double unit = area / (2 * CELL_BOX);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            cairo_save(cr);
            cairo_translate(cr, (size - area) / 2 + column * CELL_BOX * unit,
                            (size - area) / 2 + row * CELL_BOX * unit);
            cairo_scale(cr, unit, unit);
            drawCellFace(cr, CELL_COLOURS[ICON_TILE_COLOURS[row][column]], row == 0 && column == 1);
            cairo_restore(cr);
        }
    }
    return canvas;
}

}  // namespace art
