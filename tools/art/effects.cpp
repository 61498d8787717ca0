/*
 * Draws the celebration pictures: praise words with their glows, the combo word, a record banner,
 * light rays, a sparkle and confetti pieces. Each public function returns a finished canvas by
 * value and keeps nothing between calls. A praise word and its glow are separate pictures that
 * share one style and one width, so they line up when laid over each other. Soft parts are blurred
 * first, and crisp shapes are painted over them afterwards.
 */
#include "tools/art/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/art/blur.h"
#include "tools/art/icons.h"
#include "tools/art/palette.h"
#include "tools/art/shapes.h"
#include "tools/art/text_art.h"

namespace art {
namespace {

TextStyle praiseStyle(const PraiseWord& word) {
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = 132;
    style.weight = 4;
    style.fillTop = word.top;
    style.fillBottom = word.bottom;
    style.outline = rgbFromHex(0x1D1F4D);
    style.outlineWidth = 9;
    style.shadowAlpha = 0.5;
    style.shadowOffsetY = 8;
    style.shadowBlur = 2;
    style.glossAlpha = 0.6;
    // The fit comes last because sizeToFit is handed the style itself, so the fields set above,
    // the starting size of 132 included, are already in place.
    style.size = sizeToFit(word.text, style, PRAISE_WIDTH - 60);
    return style;
}

// The glow's outline and blur reach this far beyond the letters.
constexpr double GLOW_REACH = 60;

// Wide enough for the word and its glow, and no wider, so that short words take less room.
int praiseWidth(const PraiseWord& word) {
    TextInk ink = measureText(word.text, praiseStyle(word));
    // An ink width of 300.2 gives 420.2, rounded up to 421. Words with ink wider than PRAISE_WIDTH
    // - 120 get the cap, and so less than the full reach at each side.
    return std::min(PRAISE_WIDTH, int(std::ceil(ink.width + 2 * GLOW_REACH)));
}

}  // namespace

Canvas praisePicture(const PraiseWord& word) {
    int width = praiseWidth(word);
    Canvas canvas(width, PRAISE_HEIGHT);
    drawTextCentred(canvas, word.text, width / 2.0, PRAISE_HEIGHT / 2.0 - 4, praiseStyle(word));
    return canvas;
}

Canvas praiseGlow(const PraiseWord& word) {
    int width = praiseWidth(word);
    Canvas canvas(width, PRAISE_HEIGHT);
    TextStyle style = praiseStyle(word);
    // Copying the fitted style keeps the letter size of praisePicture; fitting again with the
    // thicker outline could change it and break the match.
    TextStyle halo = style;
    halo.fillTop = word.glow;
    halo.fillBottom = word.glow;
    halo.outline = word.glow;
    halo.outlineWidth = 20;
    halo.shadowAlpha = 0;
    halo.glossAlpha = 0;
    drawTextCentred(canvas, word.text, width / 2.0, PRAISE_HEIGHT / 2.0 - 4, halo);
    // Three box passes of half-width 11 spread the ink by at most 33 pixels, which together with
    // the outline of 20 stays within GLOW_REACH.
    blur(canvas, 11);
    Canvas softened(width, PRAISE_HEIGHT);
    // Painting onto an empty canvas at 0.85 scales the opacity of the whole glow evenly.
    softened.paint(canvas, 0, 0, 0.85);
    return softened;
}

Canvas comboWord() {
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = 96;
    style.weight = 3;
    style.fillTop = rgbFromHex(0xFFF2A8);
    style.fillBottom = rgbFromHex(0xFF8A2A);
    style.outline = rgbFromHex(0x5A1E2E);
    style.outlineWidth = 8;
    style.shadowAlpha = 0.5;
    style.shadowOffsetY = 6;
    style.shadowBlur = 2;
    style.glossAlpha = 0.55;
    // No fitting here: the size stays 96, and textPicture supplies the canvas.
    return textPicture("连击", style, 4);
}

Canvas newRecordBanner() {
    constexpr int WIDTH = 720;
    constexpr int HEIGHT = 220;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    // The shadow needs its own canvas, since blur softens everything on the one it is given. It
    // lies 12 pixels below the ribbon.
    Canvas shadow(WIDTH, HEIGHT);
    roundedRect(shadow.cr(), 70, 62, WIDTH - 140, 116, 58);
    setSource(shadow.cr(), rgbFromHex(0x04061A), 0.5);
    cairo_fill(shadow.cr());
    blur(shadow, 5);
    canvas.paint(shadow, 0, 0);
    roundedRect(cr, 70, 50, WIDTH - 140, 116, 58);
    setLinearGradient(cr, 0, 50, rgbFromHex(0xFF7A6B), 0, 166, rgbFromHex(0xD4304A));
    cairo_fill(cr);
    roundedRect(cr, 84, 58, WIDTH - 168, 44, 22);
    setSource(cr, WHITE, 0.25);
    cairo_fill(cr);
    // cairo_fill cleared the path, so the ribbon's shape is built again for its gold edge, which
    // then also covers the rim of the gloss.
    roundedRect(cr, 70, 50, WIDTH - 140, 116, 58);
    setSource(cr, rgbFromHex(0xFFD75E));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        // The sides -1 and 1 give centres 62 and 658, so the stars overlap the ribbon's ends at 70
        // and 650.
        double cx = WIDTH / 2.0 + side * (WIDTH / 2.0 - 62);
        starPath(cr, cx, 108 + 4, 56, 24, 5, side * 12);
        setSource(cr, GOLD_DEEP);
        cairo_fill(cr);
        starPath(cr, cx, 108, 56, 24, 5, side * 12);
        setLinearGradient(cr, 0, 52, rgbFromHex(0xFFF0A0), 0, 164, GOLD);
        cairo_fill_preserve(cr);
        setSource(cr, rgbFromHex(0xB0620E));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    TextStyle style;
    style.font = &SystemFont::chinese();
    style.size = 76;
    style.fillTop = WHITE;
    style.fillBottom = rgbFromHex(0xFFE6B0);
    style.outline = rgbFromHex(0x7A1030);
    style.outlineWidth = 5;
    style.glossAlpha = 0.3;
    drawTextCentred(canvas, "新纪录！", WIDTH / 2.0, 108, style);
    return canvas;
}

Canvas lightRays() {
    constexpr int SIZE = 640;
    Canvas canvas(SIZE, SIZE);
    cairo_t* cr = canvas.cr();
    double c = SIZE / 2.0;
    constexpr int RAYS = 14;
    for (int ray = 0; ray < RAYS; ++ray) {
        double middle = 2 * std::numbers::pi * ray / RAYS;
        // Each ray fills 45 % of its share of the circle: about 11.6 of 25.7 degrees.
        double half = std::numbers::pi / RAYS * 0.45;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, middle - half, middle + half);
        cairo_close_path(cr);
    }
    // The fade reaches zero at radius 320, the canvas edge, so no ray ends in a hard cut.
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 20, c, c, c);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(fade);
    blur(canvas, 2);
    return canvas;
}

Canvas sparkle() {
    constexpr int SIZE = 72;
    Canvas canvas(SIZE, SIZE);
    cairo_t* cr = canvas.cr();
    double c = SIZE / 2.0;
    Canvas halo(SIZE, SIZE);
    circlePath(halo.cr(), c, c, 14);
    setSource(halo.cr(), rgbFromHex(0xFFF4C0), 0.8);
    cairo_fill(halo.cr());
    // The halo spreads to at most 14 + 15 = 29 pixels from the centre, inside the half-size of 36.
    blur(halo, 5);
    canvas.paint(halo, 0, 0);
    starPath(cr, c, c, 32, 6, 4);
    setSource(cr, WHITE);
    cairo_fill(cr);
    return canvas;
}

Canvas confetti(int colourNumber) {
    constexpr int WIDTH = 18;
    constexpr int HEIGHT = 34;
    Canvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.cr();
    // Colour numbers count from 1, so 1 picks the first entry; the caller must stay within the
    // table, as 0 would wrap to a huge index.
    Rgb colour = CELL_COLOURS[std::size_t(colourNumber - 1)].base;
    roundedRect(cr, 1, 1, WIDTH - 2, HEIGHT - 2, 4);
    setLinearGradient(cr, 0, 0, mix(colour, WHITE, 0.3), WIDTH, HEIGHT, shade(colour, 0.8));
    cairo_fill(cr);
    return canvas;
}

}  // namespace art
