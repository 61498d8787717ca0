// Text labels measured and drawn with SDL_ttf in a system CJK font. A label's font name picks a
// font file when it names one the resource tree holds (".ttf", ".ttc", ".otf"); any other name
// (a family name from a layout, or "") uses the system font.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <SDL_ttf.h>

#include "engine/core/geometry.h"
#include "engine/ui/text_rasterizer.h"

namespace eng {

class TtfText {
  public:
    // Opens SDL_ttf and finds the system font (logging when there is none).
    TtfText();
    // Puts back the engine's own hooks if this object was installed.
    ~TtfText();
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    const std::string& systemFontFile() const { return systemFont_; }

    // Texture pixels per design unit: text is drawn at font size × this, so that it stays sharp
    // on a window that shows the world magnified. A value that is not positive is ignored; a new
    // one, once installed, has every label drawn again at it.
    void setPixelsPerUnit(float pixels);
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // In design units, the same at every pixel density; lines are split at '\n'. Without a
    // usable font, the headless estimate.
    Size measure(std::string_view text, const std::string& fontName, float fontSize);
    // White text on transparency over the request's box (grown by its spread), lines aligned as
    // asked; text bigger than the box is scaled down to fit it, never up. The texture and SDL_ttf's
    // drawing of the whole text keep to the limits of text_raster_size.h: a text past them is drawn
    // at a lower density, or not at all (null), with a log line.
    Texture* rasterize(const TextRasterRequest& request);

    // Makes this object the engine's text rasterizer and, with `measureToo`, its measurer. The
    // headless runner draws text but keeps the estimate, so its layouts stay as tested.
    void install(bool measureToo);
    void uninstall();

  private:
    // The font at a size in pixels, opened on first use.
    TTF_Font* fontFor(const std::string& fontName, float pixelSize);
    std::string fileFor(const std::string& fontName);
    static SDL_Surface* renderWhite(TTF_Font* font, const std::string& text, int spread);

    bool ttfOpen_ = false;
    std::string systemFont_;
    float pixelsPerUnit_ = 1;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reportedNames_;
    bool rasterizerInstalled_ = false;
    bool measurerInstalled_ = false;
};

}  // namespace eng
