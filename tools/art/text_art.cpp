/*
 * Measures styled text and paints it in layers, from the back: blurred shadow, outline, gradient
 * fill, gloss. The ink box from measureText drives the rest: it sets the span of the gradient and
 * gloss, and lets the centring, picture and fitting functions turn a wanted ink position or width
 * into a pen position or font size.
 */
#include "tools/art/text_art.h"

#include <algorithm>
#include <cmath>

#include "tools/art/blur.h"

namespace art {
namespace {

void addTextPath(cairo_t* cr, const std::string& utf8, double x, double baseline,
                 const TextStyle& style) {
    style.font->use(cr, style.size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, utf8.c_str());
}

}  // namespace

// The one-pixel canvas only supplies a cairo context to measure with. The result leaves out
// outline and weight, and top is negative for ink above the baseline.
TextInk measureText(const std::string& utf8, const TextStyle& style) {
    Canvas scratch(1, 1);
    style.font->use(scratch.cr(), style.size);
    cairo_text_extents_t extents{};
    cairo_text_extents(scratch.cr(), utf8.c_str(), &extents);
    return TextInk{extents.x_bearing, extents.y_bearing, extents.width, extents.height,
                   extents.x_advance};
}

// For example, offset 4, blur 3, outline 5 and weight 1 give a shadow reach of 4 + 9 + 5 = 18, and
// 18 + 1 + 2 = 21 in all.
double styleReach(const TextStyle& style) {
    double shadow = style.shadowAlpha > 0 ? std::abs(style.shadowOffsetY) + 3.0 * style.shadowBlur +
                                                style.outlineWidth
                                          : 0;
    return std::ceil(std::max(style.outlineWidth, shadow) + style.weight) + 2;
}

void drawText(Canvas& canvas, const std::string& utf8, double x, double baseline,
              const TextStyle& style) {
    if (!style.font->isUsable() || utf8.empty()) {
        return;
    }
    cairo_t* cr = canvas.cr();
    TextInk ink = measureText(utf8, style);

    if (style.shadowAlpha > 0) {
        // The shadow gets its own canvas so that the blur does not touch what is already drawn.
        Canvas shadow(canvas.width(), canvas.height());
        addTextPath(shadow.cr(), utf8, x, baseline + style.shadowOffsetY, style);
        setSource(shadow.cr(), BLACK, style.shadowAlpha);
        cairo_set_line_width(shadow.cr(), 2 * (style.outlineWidth + style.weight));
        cairo_set_line_join(shadow.cr(), CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(shadow.cr());
        if (style.outlineWidth + style.weight > 0) {
            cairo_stroke(shadow.cr());
        }
        blur(shadow, style.shadowBlur);
        canvas.paint(shadow, 0, 0);
    }

    cairo_save(cr);
    if (style.outlineWidth > 0) {
        addTextPath(cr, utf8, x, baseline, style);
        setSource(cr, style.outline);
        // A stroke is centred on the path, so its width is doubled. Outline 5 and weight 1 reach 6
        // pixels out; the thickened fill then covers the inner 1 and leaves 5 showing.
        cairo_set_line_width(cr, 2 * (style.outlineWidth + style.weight));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    double top = baseline + ink.top;
    double bottom = top + ink.height;
    addTextPath(cr, utf8, x, baseline, style);
    setLinearGradient(cr, 0, top, style.fillTop, 0, bottom, style.fillBottom);
    cairo_fill_preserve(cr);
    if (style.weight > 0) {
        cairo_set_line_width(cr, 2 * style.weight);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    if (style.glossAlpha > 0) {
        // Clipping to the letters needs the path preserved by the calls above, and consumes it, so
        // the rectangle starts a fresh one.
        cairo_clip(cr);
        cairo_rectangle(cr, 0, top - 2, canvas.width(), ink.height * 0.48 + 2);
        setLinearGradient(cr, 0, top, WHITE, 0, top + ink.height * 0.48, WHITE, style.glossAlpha,
                          style.glossAlpha * 0.25);
        cairo_fill(cr);
    }
    // Cairo's save and restore do not cover the current path, so it is cleared here.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void drawTextCentred(Canvas& canvas, const std::string& utf8, double cx, double cy,
                     const TextStyle& style) {
    TextInk ink = measureText(utf8, style);
    // With left 2, width 40 and cx 100 the pen starts at 78, and the ink runs from 80 to 120.
    drawText(canvas, utf8, cx - ink.left - ink.width / 2, cy - ink.top - ink.height / 2, style);
}

Canvas textPicture(const std::string& utf8, const TextStyle& style, int margin) {
    TextInk ink = measureText(utf8, style);
    double reach = styleReach(style) + margin;
    int width = int(std::ceil(ink.width + 2 * reach));
    int height = int(std::ceil(ink.height + 2 * reach + std::max(0.0, style.shadowOffsetY)));
    Canvas picture(width, height);
    drawText(picture, utf8, reach - ink.left, reach - ink.top, style);
    return picture;
}

double sizeToFit(const std::string& utf8, const TextStyle& style, double maxWidth) {
    TextInk ink = measureText(utf8, style);
    // Outline and weight keep their pixel width at any font size, so they come off first: 320 less
    // 2 x 10 leaves 300, and ink 400 wide at size 64 gives 48.
    double room = maxWidth - 2 * (style.outlineWidth + style.weight);
    if (ink.width <= room || ink.width <= 0) {
        return style.size;
    }
    return std::floor(style.size * room / ink.width);
}

}  // namespace art
