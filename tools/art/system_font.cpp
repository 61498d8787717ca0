/*
 * Finds a font file on the machine, opens it with FreeType and wraps it as a cairo face. The
 * constructor takes the first existing file from its candidates; when none opens, the face stays
 * null and the file name empty, which isUsable reports. The shared fonts are built on the first
 * call that asks for them and reused afterwards.
 */
#include "tools/art/system_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <filesystem>

namespace art {
namespace {

FT_Library freetype() {
    // The initialiser runs once, so a failed start is reported once and every later call returns
    // the same null. The null is cast because both returns of the lambda must have one type.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            std::fprintf(stderr, "FreeType cannot start\n");
            return FT_Library(nullptr);
        }
        return made;
    }();
    return library;
}

std::string askFontconfig(const char* pattern) {
    // The format prints the bare path with no line end, so the output can be used as a file name.
    // If fc-match is missing, the shell's complaint is dropped and the result is empty, which the
    // constructor skips.
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    std::string file;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) {
        file += buffer.data();
    }
    pclose(pipe);
    return file;
}

// Cairo tells user data apart by the address of the key, so its content is never set.
cairo_user_data_key_t faceKey;

void releaseFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

SystemFont::SystemFont(const char* pattern, std::vector<std::string> fallbacks) {
    std::vector<std::string> candidates = std::move(fallbacks);
    std::string matched = askFontconfig(pattern);
    // fontconfig answers with its best guess even for a family it lacks; the Debian paths we
    // know come first, then its answer.
    candidates.push_back(matched);
    // The first regular file wins. The error_code overload turns an unreadable path into a plain
    // no instead of an exception.
    for (const std::string& candidate : candidates) {
        std::error_code error;
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error)) {
            file_ = candidate;
            break;
        }
    }
    FT_Face ftFace = nullptr;
    // The tests run in order: without a file or a library FreeType is never asked to open
    // anything. Index 0 picks the first face, which matters for .ttc collections.
    if (file_.empty() || !freetype() || FT_New_Face(freetype(), file_.c_str(), 0, &ftFace) != 0) {
        std::fprintf(stderr, "no usable font for '%s' (tried the Debian paths and fc-match)\n",
                     pattern);
        file_.clear();
        return;
    }
    face_ = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // Cairo may keep the face in its caches after we let go of it: the FreeType face is freed
    // when cairo frees the face, not before.
    cairo_font_face_set_user_data(face_, &faceKey, ftFace, releaseFace);
}

const SystemFont& SystemFont::latin() {
    static const SystemFont font("DejaVu Sans:style=Bold",
                                 {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    return font;
}

const SystemFont& SystemFont::chinese() {
    static const SystemFont font("WenQuanYi Micro Hei:lang=zh-cn",
                                 {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"});
    return font;
}

// Cairo takes a null face as a request for its default font, so check isUsable before relying on
// the result.
void SystemFont::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
    // Grey antialiasing avoids the coloured fringes of subpixel rendering, and unhinted metrics
    // keep advances fractional, so widths scale evenly with size. Cairo copies the options, so
    // they can be destroyed at once.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace art
