/*
 * Paints the still pictures of the game's scene with Cairo, from full-screen backdrops and the
 * board down to loading-bar parts and single small tiles. Each public function makes its own
 * canvas, paints it from back to front and returns it; none relies on another having run first.
 * Soft shadows and halos are drawn on a second, transparent canvas, blurred there and laid down
 * before the sharp shapes, so the blur never touches those. Tiles all come from drawCellFace,
 * which draws in cell-box units, so the caller moves and scales the context first and restores it
 * afterwards.
 */
#include "tools/art/scenery.h"

#include <cmath>
#include <numbers>

#include "tools/art/blur.h"
#include "tools/art/cell_art.h"
#include "tools/art/icons.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"
#include "tools/art/text_art.h"

namespace art {
namespace {

// Paints a disc of light whose opacity falls from `alpha` at the centre to 0 at `radius`. Both
// stops have the same colour and only the alpha changes, so the edge fades without a tint or a
// visible rim. The centre may lie outside the canvas; Cairo clips the rest.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, pattern);
    circlePath(cr, cx, cy, radius);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only ours; without it
    // every glow would leak a pattern.
    cairo_pattern_destroy(pattern);
}

// A fixed scatter of faint tiles; the positions come from a small integer hash, so the
// pattern is the same on every run.
void tilePattern(cairo_t* cr, int count, double alpha) {
    // The fixed seed makes the scatter repeatable. Another seed, or one more call of next() per
    // tile, moves all the tiles that follow.
    unsigned state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps by definition, so the overflow here is intended. The lowest
        // bits of such a generator repeat quickly, hence the shift by 8; the 16 bits kept give a
        // value from 0 to 1, both included.
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        // One draw per statement fixes the order of the five values; as arguments of a single call
        // their order would be unspecified. Sizes run from 24 to 94, turns from -0.45 to 0.45
        // radians and strengths from 0.3 to 1.
        double x = next() * SCREEN_WIDTH;
        double y = next() * SCREEN_HEIGHT;
        double size = 24 + next() * 70;
        double turn = (next() - 0.5) * 0.9;
        double strength = 0.3 + next() * 0.7;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, turn);
        roundedRect(cr, -size / 2, -size / 2, size, size, size * 0.22);
        // Restoring undoes the move and the rotation but not the path, which Cairo keeps outside
        // the saved state, so the outline is still there to stroke.
        cairo_restore(cr);
        setSource(cr, WHITE, alpha * strength);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// The common ground of both backdrops, so that the loading screen and the game share one scene.
// The opaque gradient must come first, as it covers the whole canvas; the glows and the tiles are
// blended over it.
void backdropBase(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    setLinearGradient(cr, 0, 0, BACKDROP_TOP, 0, SCREEN_HEIGHT, BACKDROP_BOTTOM);
    cairo_fill(cr);
    glow(cr, SCREEN_WIDTH * 0.15, SCREEN_HEIGHT * 0.08, 620, rgbFromHex(0x5A6FD0), 0.35);
    glow(cr, SCREEN_WIDTH * 0.95, SCREEN_HEIGHT * 0.62, 700, rgbFromHex(0x6A3FA8), 0.22);
    // Centred just below the bottom edge, so only its upper part shows, as a rising light.
    glow(cr, SCREEN_WIDTH * 0.3, SCREEN_HEIGHT * 1.02, 600, rgbFromHex(0x1E6A9A), 0.25);
    // Multiplied by each tile's strength, this leaves outlines of about 1 to 3.5 % opacity.
    tilePattern(cr, 40, 0.035);
}

}  // namespace

Canvas gameBackdrop() {
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    backdropBase(canvas);
    return canvas;
}

Canvas loadingBackdrop() {
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    backdropBase(canvas);
    // Added after the shared base, so it also brightens the tiles beneath it.
    glow(canvas.cr(), SCREEN_WIDTH / 2.0, SCREEN_HEIGHT * 0.36, 520, rgbFromHex(0x8FA4FF), 0.3);
    return canvas;
}

Canvas boardPicture() {
    Canvas canvas(BOARD_PICTURE, BOARD_PICTURE);
    cairo_t* cr = canvas.cr();
    // Laid over the ground it sits on, the picture is opaque: drawn unblended, a repaint of the
    // board copies its pixels instead of mixing each one.
    cairo_rectangle(cr, 0, 0, BOARD_PICTURE, BOARD_PICTURE);
    setSource(cr, GAME_GROUND);
    cairo_fill(cr);
    // Outside the rounded corners the ground colour stays visible, the same flat colour as the
    // screen around the board, so the square picture shows no corners.
    roundedRect(cr, 0, 0, BOARD_PICTURE, BOARD_PICTURE, 34);
    setLinearGradient(cr, 0, 0, shade(BOARD_PANEL, 1.25), 0, BOARD_PICTURE, BOARD_PANEL, 0.92,
                      0.92);
    cairo_fill(cr);
    // A stroke lies half on each side of its path: inset by 1.5, the 3-pixel line ends exactly at
    // the picture's edge and is not clipped.
    roundedRect(cr, 1.5, 1.5, BOARD_PICTURE - 3, BOARD_PICTURE - 3, 33);
    setSource(cr, WHITE, 0.1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int row = 0; row < BOARD_SLOTS; ++row) {
        for (int column = 0; column < BOARD_SLOTS; ++column) {
            // Slots repeat every 108 pixels, the size of a cell box: 5 of margin, 98 of slot, 5 of
            // margin. Neighbouring slots are thus 10 apart, and column 2 starts at BOARD_RIM +
            // 221. A new pitch has to change the margin or the slot size with it.
            double x = BOARD_RIM + column * 108 + 5;
            double y = BOARD_RIM + row * 108 + 5;
            double size = 98;
            roundedRect(cr, x, y, size, size, 16);
            // The gradient starts at the slot's own y, so every row gets the full range from dark
            // to light. It runs straight down, so the x of 0 serves every column.
            setLinearGradient(cr, 0, y, shade(BOARD_SLOT, 0.78), 0, y + size,
                              shade(BOARD_SLOT, 1.08));
            cairo_fill(cr);
            // Sunken: a shade along the top inside, a faint light along the bottom edge.
            roundedRect(cr, x + 1, y + 1, size - 2, size - 2, 15);
            setLinearGradient(cr, 0, y, rgbFromHex(0x05081C), 0, y + size, WHITE, 0.35, 0.06);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    return canvas;
}

Canvas trayShelf() {
    constexpr int WIDTH = 944;
    constexpr int HEIGHT = 300;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, 0, WIDTH, HEIGHT, 40);
    // The colour is the same at both ends and only the opacity grows, from 0.35 to 0.55, so the
    // backdrop shows through the shelf.
    setLinearGradient(cr, 0, 0, rgbFromHex(0x0E1334), 0, HEIGHT, rgbFromHex(0x0E1334), 0.35, 0.55);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, WIDTH - 3, HEIGHT - 3, 39);
    setSource(cr, WHITE, 0.08);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int slot = 0; slot < 3; ++slot) {
        // The middles of three equal parts: about 157, 472 and 787. They are some 315 apart, so
        // glows of radius 120 do not meet.
        double cx = WIDTH * (slot + 0.5) / 3;
        glow(cr, cx, HEIGHT / 2.0, 120, rgbFromHex(0x6C7FE0), 0.12);
    }
    return canvas;
}

Canvas wordmark() {
    constexpr int WIDTH = 760;
    constexpr int HEIGHT = 300;
    Canvas canvas(WIDTH, HEIGHT);
    const std::string letters = "TAVOLIN";
    constexpr double TILE = 96;
    constexpr double GAP = 8;
    // Centres the row: 7 tiles of 96 and 6 gaps of 8 take 720 of the 760 pixels, leaving 20 on
    // each side. A longer word needs a wider canvas or smaller tiles.
    double left = (WIDTH - letters.size() * TILE - (letters.size() - 1) * GAP) / 2;
    TextStyle style;
    style.size = 70;
    style.fillTop = WHITE;
    style.fillBottom = rgbFromHex(0xEEF0FF);
    style.shadowAlpha = 0.35;
    style.shadowOffsetY = 3;
    style.shadowBlur = 1;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // There are seven letters and six colours, so the last letter wraps round to the first
        // colour.
        const CellColour& colour = CELL_COLOURS[i % CELL_COLOURS.size()];
        double x = left + i * (TILE + GAP);
        // Letters step up and down a little, as if just dropped.
        double y = 60 + (i % 2 == 0 ? 0 : 18);
        cairo_t* cr = canvas.cr();
        // Each shadow has a canvas of its own because blur works on a whole canvas; blurring the
        // main one would smear the tiles already drawn.
        Canvas shadow(WIDTH, HEIGHT);
        roundedRect(shadow.cr(), x + 4, y + 12, TILE - 8, TILE - 4, 18);
        setSource(shadow.cr(), rgbFromHex(0x04061A), 0.5);
        cairo_fill(shadow.cr());
        blur(shadow, 4);
        canvas.paint(shadow, 0, 0);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, TILE / CELL_BOX, TILE / CELL_BOX);
        drawCellFace(cr, colour, false, false);
        cairo_restore(cr);
        std::string letter(1, letters[i]);
        // A copy, so that the outline, a darker shade of this letter's tile, does not carry over
        // to the shared style.
        TextStyle letterStyle = style;
        letterStyle.outline = shade(colour.base, 0.45);
        letterStyle.outlineWidth = 5;
        drawTextCentred(canvas, letter, x + TILE / 2, y + TILE / 2 - 1, letterStyle);
    }
    TextStyle tagline;
    tagline.font = &SystemFont::chinese();
    tagline.size = 40;
    tagline.fillTop = rgbFromHex(0xDDE3FF);
    tagline.fillBottom = rgbFromHex(0xB9C3F0);
    tagline.shadowAlpha = 0.4;
    tagline.shadowOffsetY = 2;
    tagline.shadowBlur = 1;
    // The lower tiles end at 78 + 96 = 174, so a line centred on 236 stays clear of them.
    drawTextCentred(canvas, "方块消除", WIDTH / 2.0, 236, tagline);
    return canvas;
}

// The track is 12 pixels wider and higher than the picture from barFill, which leaves 6 on every
// side when the fill is centred in it. Resize the two together.
Canvas barTrack() {
    constexpr int WIDTH = 660;
    constexpr int HEIGHT = 48;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, 0, WIDTH, HEIGHT, HEIGHT / 2.0);
    setLinearGradient(cr, 0, 0, rgbFromHex(0x080B22), 0, HEIGHT, rgbFromHex(0x1A2250), 0.9, 0.9);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, WIDTH - 3, HEIGHT - 3, HEIGHT / 2.0 - 1.5);
    setSource(cr, WHITE, 0.16);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas;
}

Canvas barFill() {
    constexpr int WIDTH = 648;
    constexpr int HEIGHT = 36;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, 0, WIDTH, HEIGHT, HEIGHT / 2.0);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, WIDTH, 0);
    for (std::size_t i = 0; i < CELL_COLOURS.size(); ++i) {
        Rgb c = CELL_COLOURS[i].base;
        // Spaces the stops evenly from 0 to 1: with six colours they fall at 0, 0.2, 0.4, 0.6, 0.8
        // and 1. The cast matters, as whole-number division would put all but the last at 0.
        cairo_pattern_add_color_stop_rgb(pattern, double(i) / (CELL_COLOURS.size() - 1), c.r, c.g,
                                         c.b);
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    roundedRect(cr, 6, 4, WIDTH - 12, HEIGHT * 0.4, HEIGHT * 0.2);
    setSource(cr, WHITE, 0.38);
    cairo_fill(cr);
    return canvas;
}

Canvas tutorialCard(int step, const std::string& text) {
    constexpr int WIDTH = 800;
    constexpr int HEIGHT = 132;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    Canvas shadow(WIDTH, HEIGHT);
    roundedRect(shadow.cr(), 10, 14, WIDTH - 20, HEIGHT - 24, 36);
    setSource(shadow.cr(), rgbFromHex(0x04061A), 0.45);
    cairo_fill(shadow.cr());
    blur(shadow, 4);
    canvas.paint(shadow, 0, 0);
    roundedRect(cr, 10, 8, WIDTH - 20, HEIGHT - 24, 36);
    setLinearGradient(cr, 0, 8, PANEL_LIGHT, 0, HEIGHT - 16, PANEL_SHADE);
    cairo_fill(cr);
    // Steps count from 1, so step 1 takes index 2, yellow; step 2 takes green and step 3 blue.
    const CellColour& colour = CELL_COLOURS[(step + 1) % CELL_COLOURS.size()];
    double badge = 80;
    cairo_save(cr);
    // The card's face is 108 high from y = 8, so the 80-pixel badge starts at 22, with 14 above
    // and below.
    cairo_translate(cr, 28, 8 + (HEIGHT - 24 - badge) / 2);
    cairo_scale(cr, badge / CELL_BOX, badge / CELL_BOX);
    drawCellFace(cr, colour, false);
    cairo_restore(cr);
    TextStyle number;
    number.size = 46;
    number.outline = shade(colour.base, 0.45);
    number.outlineWidth = 4;
    drawTextCentred(canvas, std::to_string(step), 28 + badge / 2, 8 + (HEIGHT - 24) / 2.0, number);
    TextStyle caption;
    caption.font = &SystemFont::chinese();
    caption.size = 44;
    caption.fillTop = INK;
    caption.fillBottom = INK;
    // The font and a starting size must be set before fitting, and the measuring must follow it,
    // as the ink changes with the size. The 630 pixels allowed, from x = 136, end at 766, 24 short
    // of the card's right edge.
    caption.size = sizeToFit(text, caption, WIDTH - 170);
    TextInk ink = measureText(text, caption);
    // Places the ink itself, not the pen: taking off ink.left puts the first visible pixel at 136,
    // and the y puts the middle of the ink on the card's middle, 62. With a top of -40 and a
    // height of 48, y is 78 and the ink spans 38 to 86.
    drawText(canvas, text, 136 - ink.left, 8 + (HEIGHT - 24) / 2.0 - ink.top - ink.height / 2,
             caption);
    return canvas;
}

Canvas rotateRing() {
    constexpr int SIZE = 170;
    Canvas canvas(SIZE, SIZE);
    cairo_t* cr = canvas.cr();
    double c = SIZE / 2.0;
    // The blurred ring reaches 73 from the centre before blurring, which leaves 12 pixels for it
    // to spread within the picture.
    Canvas halo(SIZE, SIZE);
    cairo_arc(halo.cr(), c, c, 66, 0, 2 * std::numbers::pi);
    setSource(halo.cr(), GOLD, 0.7);
    cairo_set_line_width(halo.cr(), 14);
    cairo_stroke(halo.cr());
    blur(halo, 4);
    canvas.paint(halo, 0, 0);
    // Three arcs with arrowheads chase each other round the slot.
    for (int arc = 0; arc < 3; ++arc) {
        double start = arc * 120.0;
        // cairo_arc draws a line from the current point if there is one, so the path is cleared
        // first.
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 66, start * std::numbers::pi / 180,
                  (start + 84) * std::numbers::pi / 180);
        setSource(cr, rgbFromHex(0xFFE9A6));
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The arc covers 84 degrees and the arrow's tip lies at 100, leaving 20 degrees free
        // before the next arc starts at 120. With y pointing down, growing angles run clockwise on
        // the screen.
        double end = (start + 100) * std::numbers::pi / 180;
        double tipX = c + 66 * std::cos(end), tipY = c + 66 * std::sin(end);
        // The tangent at the tip, a quarter turn on from the radius. The two rear corners lie 22
        // pixels back, 0.66 radians to either side; that is about 17 pixels along the ring, or 15
        // degrees, so the arrow's base meets the arc's round end.
        double heading = end + std::numbers::pi / 2;
        double spread = 0.66, length = 22;
        cairo_move_to(cr, tipX, tipY);
        cairo_line_to(cr, tipX - length * std::cos(heading - spread),
                      tipY - length * std::sin(heading - spread));
        cairo_line_to(cr, tipX - length * std::cos(heading + spread),
                      tipY - length * std::sin(heading + spread));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return canvas;
}

Canvas miniCell(int colourNumber, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, double(size) / CELL_BOX, double(size) / CELL_BOX);
    // Colour numbers start at 1 and the array at 0. The index is not checked, so the caller must
    // pass 1 to 6.
    drawCellFace(cr, CELL_COLOURS[std::size_t(colourNumber - 1)], false);
    return canvas;
}

}  // namespace art
