// Bitmap fonts by file, each loaded once and kept until removeAll.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/bitmap_font.h"

namespace eng {

class BitmapFontCache {
  public:
    static BitmapFontCache& shared();

    // The font of a ".fnt" file named as the file utilities resolve it. Null, with a log line,
    // when it is missing or unusable.
    BitmapFont* font(std::string_view path);
    void removeAll();

  private:
    BitmapFontCache() = default;

    std::map<std::string, BitmapFont*, std::less<>> fonts_;
};

}  // namespace eng
