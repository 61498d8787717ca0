// Text labels measured and drawn with the browser's canvas text, in the page's sans-serif font
// with the system's Chinese font behind it. Measures are taken at one pixel per design unit, so
// layouts do not move with the canvas's size; drawing happens at the canvas's own density.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/ui/text_rasterizer.h"

namespace eng {

class CanvasText {
  public:
    // The CSS font families, in order; the browser falls back along them glyph by glyph.
    static constexpr const char* FONT_FAMILIES =
        "\"WenQuanYi Micro Hei\", \"Noto Sans CJK SC\", \"PingFang SC\", \"Microsoft YaHei\", "
        "sans-serif";

    CanvasText() = default;
    // Puts back the engine's own hooks if this object was installed.
    ~CanvasText();
    CanvasText(const CanvasText&) = delete;
    CanvasText& operator=(const CanvasText&) = delete;

    // Texture pixels per design unit; a value that is not positive is ignored. A new one, once
    // installed, has every label drawn again at it.
    void setPixelsPerUnit(float pixels);

    // In design units; lines are split at '\n'. Empty text measures (0, 0).
    Size measure(std::string_view text, float fontSize) const;
    // White text on transparency over the request's box (the measured size when it has none)
    // grown by the request's spread, lines aligned as asked and centred down the box; text
    // bigger than the box is scaled down to fit it, never up (a line that passes the box's
    // height by no more than the pixel browsers add by rounding is drawn at full size). The
    // texture keeps to the limits of text_raster_size.h: a text past them is drawn at a lower
    // density, or not at all (null), with a log line.
    Texture* rasterize(const TextRasterRequest& request) const;

    // Makes this object the engine's text measurer and rasterizer.
    void install();
    void uninstall();

  private:
    float pixelsPerUnit_ = 1;
    bool installed_ = false;
};

}  // namespace eng
