// Fonts come from the system, found when the generators run: fontconfig's best match for a
// pattern, else a fixed Debian path. Their outlines are drawn through cairo.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

class SystemFont {
  public:
    // The Latin display face (bold sans) for numbers and words, and the face for Chinese text.
    static const SystemFont& latin();
    static const SystemFont& chinese();

    bool isUsable() const { return face_ != nullptr; }
    const std::string& file() const { return file_; }
    cairo_font_face_t* face() const { return face_; }
    // Makes this face current on `cr` at `size` pixels, with unhinted outlines so that the
    // drawing does not depend on the screen it was made on.
    void use(cairo_t* cr, double size) const;

  private:
    SystemFont(const char* pattern, std::vector<std::string> fallbacks);

    std::string file_;
    cairo_font_face_t* face_ = nullptr;
};

}  // namespace art
