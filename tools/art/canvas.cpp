/*
 * Keeps a cairo surface and its context together and passes both on by move, leaving the source
 * with null pointers and zero sizes. Direct pixel edits go in order: pixels() flushes, the caller
 * writes rows stride() bytes apart, then markDirty() tells cairo. The free functions set a
 * context's source for later fills and strokes.
 */
#include "tools/art/canvas.h"

#include <utility>

namespace art {

// Members initialise in their declared order, so surface_ must stay declared before cr_, which is
// created from it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    reset();
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // Releases what this canvas holds before the pointers are overwritten, or it would leak.
        reset();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
    }
    return *this;
}

// Clearing the pointers makes a repeated call, or one on an empty canvas, do nothing.
void Canvas::reset() {
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

unsigned char* Canvas::pixels() {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Canvas::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

void Canvas::markDirty() {
    cairo_surface_mark_dirty(surface_);
}

void Canvas::paint(const Canvas& other, double x, double y, double alpha) {
    // Saving and restoring keeps the other canvas from staying behind as the source.
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void setSource(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void setLinearGradient(cairo_t* cr, double x0, double y0, Rgb from, double x1, double y1, Rgb to,
                       double alphaFrom, double alphaTo) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, from.r, from.g, from.b, alphaFrom);
    cairo_pattern_add_color_stop_rgba(pattern, 1, to.r, to.g, to.b, alphaTo);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so only this function's is dropped.
    cairo_pattern_destroy(pattern);
}

}  // namespace art
