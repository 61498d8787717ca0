// A picture being drawn: a transparent ARGB32 cairo surface with its drawing context, owned
// and freed together. Pictures move into sprite sheets and image files when done.
#pragma once

#include <cairo.h>

#include "tools/art/colour.h"

namespace art {

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Premultiplied ARGB words, rows top first; flushes pending drawing first.
    unsigned char* pixels();
    int stride() const;
    // Tells cairo that pixels() was written to directly.
    void markDirty();

    // Draws another canvas with its top-left corner at (x, y).
    void paint(const Canvas& other, double x, double y, double alpha = 1);

  private:
    void reset();

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

void setSource(cairo_t* cr, Rgb colour, double alpha = 1);
// A linear gradient from `from` at (x0, y0) to `to` at (x1, y1), made the source.
void setLinearGradient(cairo_t* cr, double x0, double y0, Rgb from, double x1, double y1, Rgb to,
                       double alphaFrom = 1, double alphaTo = 1);

}  // namespace art
