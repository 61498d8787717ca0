#include "engine/backend/software/ttf_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/assets/texture.h"
#include "engine/backend/software/font_locator.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/ui/text_backend_generation.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/text_raster_size.h"

namespace eng {

namespace {

// Only what follows the last dot counts, in any letter case: "Title.TTF" names a font file,
// "Arial" does not. The lambda takes an unsigned char because std::tolower is undefined for
// negative values other than EOF.
bool namesFontFile(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "ttf" || extension == "ttc" || extension == "otf";
}

int wrappedAlignment(TextHAlignment alignment) {
    switch (alignment) {
        case TEXT_ALIGN_CENTER:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TEXT_ALIGN_RIGHT:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TEXT_ALIGN_LEFT:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// SDL_ttf adds up a line's advances in an int. No glyph of the fonts we use advances more
// than twice the font's size, so a line of fewer bytes than this at a font of `pixels` cannot
// pass INT_MAX.
std::size_t longestMeasurableLine(int pixels) {
    // At 20 pixels this is 1073741823 / 20 = 53687091 bytes. `pixels` must not be 0; measure
    // passes at least 1.
    return std::size_t(INT_MAX / 2) / std::size_t(pixels);
}

// Copies a surface of RGBA32 pixels into a new texture without a file.
Texture* textureFromSurface(SDL_Surface* surface) {
    const std::size_t rowBytes = std::size_t(surface->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(surface->h));
    for (int row = 0; row < surface->h; ++row) {
        std::memcpy(pixels.data() + rowBytes * std::size_t(row),
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        std::size_t(surface->pitch) * std::size_t(row),
                    rowBytes);
    }
    Texture* texture = Texture::create("", surface->w, surface->h);
    if (texture) {
        texture->setPixels(std::move(pixels));
    }
    return texture;
}

}  // namespace

TtfText::TtfText() {
    // After a failure ttfOpen_ stays false and fontFor returns null, so measure falls back to the
    // estimate and rasterize returns null.
    if (TTF_Init() != 0) {
        logf("text: SDL_ttf cannot start: %s; labels are not drawn", TTF_GetError());
        return;
    }
    ttfOpen_ = true;
    systemFont_ = findSystemCjkFont();
    if (systemFont_.empty()) {
        logLine(
            "text: no system font for Chinese found (install fonts-wqy-microhei); labels "
            "are not drawn");
    }
}

// The order matters: the hooks go first because they call into this object, and the fonts are
// closed while SDL_ttf is still open. A null entry in fonts_ stands for a font that failed to
// open.
TtfText::~TtfText() {
    uninstall();
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    if (ttfOpen_) {
        TTF_Quit();
    }
}

void TtfText::setPixelsPerUnit(float pixels) {
    if (std::isfinite(pixels) && pixels > 0 && pixels != pixelsPerUnit_) {
        pixelsPerUnit_ = pixels;
        // Labels drawn at the old density are drawn again, sharp at the new one.
        if (rasterizerInstalled_) {
            textBackendChanged();
        }
    }
}

std::string TtfText::fileFor(const std::string& fontName) {
    if (!namesFontFile(fontName)) {
        return systemFont_;
    }
    std::string found = FileUtils::shared().fullPathFor(fontName);
    if (found.empty()) {
        // insert reports true only for a name not seen before, so a missing file is logged once,
        // not for each label that uses it.
        if (reportedNames_.insert(fontName).second) {
            logf("text: font file '%s' not found; the system font stands in", fontName.c_str());
        }
        return systemFont_;
    }
    return found;
}

TTF_Font* TtfText::fontFor(const std::string& fontName, float pixelSize) {
    // A font larger than the largest texture has nothing to draw into.
    if (!ttfOpen_ || !(pixelSize <= float(MAX_TEXT_TEXTURE_SIDE))) {
        return nullptr;
    }
    std::string file = fileFor(fontName);
    if (file.empty()) {
        return nullptr;
    }
    // Sizes that round to the same pixel share one font: 11.6 and 12.4 both open size 12. Tiny
    // sizes are raised to 1.
    const int pixels = std::max(1, int(std::lround(pixelSize)));
    auto key = std::make_pair(file, pixels);
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font) {
        logf("text: cannot open font '%s': %s", file.c_str(), TTF_GetError());
    }
    // A failed open is kept as null too, so the same file and size is neither tried nor logged
    // again.
    fonts_.emplace(std::move(key), font);
    return font;
}

Size TtfText::measure(std::string_view text, const std::string& fontName, float fontSize) {
    if (text.empty()) {
        return {};
    }
    // Measured at one pixel per unit whatever the window's magnification, so that layouts stay
    // put when the window is resized; the drawn text is fitted into the measured box.
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) {
        return estimateTextSize(text, fontSize);
    }
    const std::size_t longest = longestMeasurableLine(std::max(1, TTF_FontHeight(font)));
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // `<=` counts the empty line after a final '\n': "a\n" is two lines, the second starting at 2,
    // which equals the text's size.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end - start >= longest) {
            return estimateTextSize(text, fontSize);
        }
        // The copy supplies the terminating null that a string_view does not promise.
        std::string line(text.substr(start, end - start));
        int width = 0;
        // A line that is empty or cannot be measured adds to the height but not to the width.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, nullptr) == 0) {
            widest = std::max(widest, width);
        }
        ++lines;
        start = end + 1;
    }
    return {float(widest), float(lines * TTF_FontLineSkip(font))};
}

// The text in white, each glyph grown by `spread` pixels: FreeType's stroke gives the band
// around the outlines, the plain glyphs laid over it fill their insides.
SDL_Surface* TtfText::renderWhite(TTF_Font* font, const std::string& text, int spread) {
    // A wrap length of 0 breaks lines at '\n' only.
    SDL_Surface* plain =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!plain || spread <= 0) {
        return plain;
    }
    TTF_SetFontOutline(font, spread);
    SDL_Surface* band =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    TTF_SetFontOutline(font, 0);
    if (!band) {
        SDL_FreeSurface(plain);
        return nullptr;
    }
    SDL_Rect inside{spread, spread, plain->w, plain->h};
    SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(plain, nullptr, band, &inside);
    SDL_FreeSurface(plain);
    return band;
}

Texture* TtfText::rasterize(const TextRasterRequest& request) {
    if (request.text.empty()) {
        return nullptr;
    }
    const Size natural = measure(request.text, request.fontName, request.fontSize);
    const bool hasBox = request.size.width > 0 && request.size.height > 0;
    const Size inner = hasBox ? request.size : natural;
    const float spread = std::isfinite(request.spread) ? std::max(0.0f, request.spread) : 0.0f;
    const Size covered(inner.width + 2 * spread, inner.height + 2 * spread);
    // SDL_ttf draws the whole text at the chosen size before it is fitted into the box, so the
    // text's own size must keep to the limits as well as the box.
    const Size extent(std::max(covered.width, natural.width + 2 * spread),
                      std::max(covered.height, natural.height + 2 * spread));
    const TextRasterSize raster =
        textRasterSize(request.text, request.fontSize, covered, extent, pixelsPerUnit_);
    if (raster.pixelsPerUnit == 0) {
        return nullptr;
    }
    TTF_Font* font = fontFor(request.fontName, request.fontSize * raster.pixelsPerUnit);
    if (!font) {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, wrappedAlignment(request.alignment));
    const int spreadPixels = int(std::lround(spread * raster.pixelsPerUnit));
    SDL_Surface* rendered = renderWhite(font, request.text, spreadPixels);
    if (!rendered) {
        logf("text: cannot draw %s: %s", textForLog(request.text).c_str(), TTF_GetError());
        return nullptr;
    }
    SDL_Surface* text = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!text) {
        logf("text: cannot convert %s: %s", textForLog(request.text).c_str(), SDL_GetError());
        return nullptr;
    }
    const int width = raster.width;
    const int height = raster.height;
    SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* texture = nullptr;
    if (box) {
        // The plain text is fitted into the inner box; its grown band keeps the same scale.
        const int innerWidth = std::max(1, width - 2 * spreadPixels);
        const int innerHeight = std::max(1, height - 2 * spreadPixels);
        const int plainWidth = std::max(1, text->w - 2 * spreadPixels);
        const int plainHeight = std::max(1, text->h - 2 * spreadPixels);
        const float scale = std::min(
            {1.0f, float(innerWidth) / float(plainWidth), float(innerHeight) / float(plainHeight)});
        SDL_Rect target;
        target.w = std::max(1, int(std::lround(float(text->w) * scale)));
        target.h = std::max(1, int(std::lround(float(text->h) * scale)));
        target.x = request.alignment == TEXT_ALIGN_CENTER  ? (width - target.w) / 2
                   : request.alignment == TEXT_ALIGN_RIGHT ? width - target.w
                                                           : 0;
        target.y = (height - target.h) / 2;
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_NONE);
        const int result = scale < 1 ? SDL_SoftStretchLinear(text, nullptr, box, &target)
                                     : SDL_BlitSurface(text, nullptr, box, &target);
        if (result == 0) {
            texture = textureFromSurface(box);
        } else {
            logf("text: cannot place %s: %s", textForLog(request.text).c_str(), SDL_GetError());
        }
        SDL_FreeSurface(box);
    }
    SDL_FreeSurface(text);
    return texture;
}

void TtfText::install(bool measureToo) {
    // The lambda captures `this`, so the object must stay at its address until uninstall.
    setTextRasterizer([this](const TextRasterRequest& request) { return rasterize(request); });
    rasterizerInstalled_ = true;
    if (measureToo) {
        setTextMeasurer([this](std::string_view text, const std::string& fontName, float fontSize) {
            return measure(text, fontName, fontSize);
        });
        measurerInstalled_ = true;
    }
}

// The flags limit this to hooks that install set, and make a second call do nothing, so the
// destructor can follow an explicit uninstall.
void TtfText::uninstall() {
    if (rasterizerInstalled_) {
        setTextRasterizer(nullptr);
        rasterizerInstalled_ = false;
    }
    if (measurerInstalled_) {
        setTextMeasurer(nullptr);
        measurerInstalled_ = false;
    }
}

}  // namespace eng
