// Writes the game's bitmap fonts under a resource root:
//   tavolin-fonts [RESOURCE_ROOT]      (default: resources)
// Each font holds the characters its labels show: digits and the signs of scores, combos,
// counts and times.
#include <cstdio>
#include <string>

#include "tools/art/palette.h"
#include "tools/fonts/bitmap_font_writer.h"

namespace {

using art::rgbFromHex;

// Every character here must exist in the font, or the whole font fails. The space at the front is
// needed for gaps in labels, and "×" takes two bytes, so the text is read by code point.
constexpr const char* SCORE_CHARACTERS = " 0123456789+-x×/:.,%!";

// Its shadow makes styleReach 20, so each glyph picture carries a border of about 20 pixels around
// the ink.
art::TextStyle scoreStyle() {
    art::TextStyle style;
    style.size = 100;
    style.fillTop = art::WHITE;
    style.fillBottom = rgbFromHex(0xD9DEFF);
    style.outline = rgbFromHex(0x1D1F4D);
    style.outlineWidth = 6;
    style.shadowAlpha = 0.45;
    style.shadowOffsetY = 6;
    style.shadowBlur = 2;
    style.glossAlpha = 0.3;
    return style;
}

// Leaves glossAlpha at 0, so the gloss pass is skipped. The reach is 3 + 3 + 4 + 2 = 12.
art::TextStyle bestStyle() {
    art::TextStyle style;
    style.size = 54;
    style.fillTop = rgbFromHex(0xFFF0B0);
    style.fillBottom = rgbFromHex(0xFFB52E);
    style.outline = rgbFromHex(0x5A3410);
    style.outlineWidth = 4;
    style.shadowAlpha = 0.4;
    style.shadowOffsetY = 3;
    style.shadowBlur = 1;
    return style;
}

// Has the thickest outline of the four, which also spaces its characters 7 pixels wider.
art::TextStyle comboStyle() {
    art::TextStyle style;
    style.size = 104;
    style.fillTop = rgbFromHex(0xFFF2A8);
    style.fillBottom = rgbFromHex(0xFF8A2A);
    style.outline = rgbFromHex(0x5A1E2E);
    style.outlineWidth = 7;
    style.shadowAlpha = 0.5;
    style.shadowOffsetY = 6;
    style.shadowBlur = 2;
    style.glossAlpha = 0.5;
    return style;
}

// The one style with a white outline; the shadow is kept faint. At 120 it is the largest size, so
// it needs the most room on the page.
art::TextStyle resultStyle() {
    art::TextStyle style;
    style.size = 120;
    style.fillTop = rgbFromHex(0x4A58B0);
    style.fillBottom = art::INK;
    style.outline = art::WHITE;
    style.outlineWidth = 4;
    style.shadowAlpha = 0.2;
    style.shadowOffsetY = 5;
    style.shadowBlur = 2;
    style.glossAlpha = 0.25;
    return style;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : "resources";
    std::string folder = root + "/res/fonts";
    const fonts::FontRecipe recipes[] = {
        {"score", "Tavolin Score", scoreStyle(), SCORE_CHARACTERS},
        {"best", "Tavolin Best", bestStyle(), SCORE_CHARACTERS},
        {"combo", "Tavolin Combo", comboStyle(), SCORE_CHARACTERS},
        {"result", "Tavolin Result", resultStyle(), SCORE_CHARACTERS},
    };
    // The styles all keep TextStyle's default font, the Latin face, so one check covers every
    // recipe.
    if (!art::SystemFont::latin().isUsable()) {
        std::fprintf(stderr, "tavolin-fonts needs fonts-dejavu-core (Debian)\n");
        return 1;
    }
    bool ok = true;
    for (const fonts::FontRecipe& recipe : recipes) {
        // The call stands before the && so that it runs even after a failure: one run tries all
        // the fonts and reports each problem.
        ok = fonts::writeBitmapFont(recipe, folder) && ok;
    }
    std::printf("tavolin-fonts: %s (font: %s)\n", ok ? "done" : "FAILED",
                art::SystemFont::latin().file().c_str());
    // The exit status lets a build script notice that a font failed.
    return ok ? 0 : 1;
}
