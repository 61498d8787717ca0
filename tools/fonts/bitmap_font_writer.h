// Draws the glyphs of one styled font, packs them on one page and writes the BMFont text file
// (".fnt") beside the page image.
#pragma once

#include <string>

#include "tools/art/text_art.h"

namespace fonts {

struct FontRecipe {
    // The file stem: "<folder>/<stem>.fnt" and "<folder>/<stem>.png".
    const char* stem = "";
    // The face name written into the file, for people reading it.
    const char* face = "";
    art::TextStyle style;
    // UTF-8: every code point gets a glyph.
    const char* characters = "";
};

// False, with a line on standard error, when a glyph is missing from the system font, the page
// would pass 1024 x 1024 or a file cannot be written.
bool writeBitmapFont(const FontRecipe& recipe, const std::string& folder);

}  // namespace fonts
