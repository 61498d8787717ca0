/*
 * Tries candidates in order of preference and returns the first that opens for reading, so a
 * process is started only when the environment and the fixed paths yield nothing.
 */
#include "engine/backend/software/font_locator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace eng {

namespace {

// The font packages Debian offers for Chinese, the installed one first.
constexpr const char* KNOWN_FONTS[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};

bool readable(const std::string& path) {
    return !path.empty() && std::ifstream(path, std::ios::binary).good();
}

std::string askFontconfig() {
    // The format prints the path without a line end. Error output is discarded, so a missing
    // command simply gives empty text.
    FILE* pipe = popen("fc-match -f '%{file}' ':lang=zh-cn' 2>/dev/null", "r");
    if (!pipe) {
        return {};
    }
    std::string path;
    char buffer[512];
    // A path longer than the buffer arrives in pieces; a count of 0 ends the loop.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        path.append(buffer, count);
    }
    pclose(pipe);
    return readable(path) ? path : std::string();
}

}  // namespace

std::string findSystemCjkFont() {
    if (const char* chosen = std::getenv("TAVOLIN_FONT"); chosen && readable(chosen)) {
        return chosen;
    }
    for (const char* path : KNOWN_FONTS) {
        if (readable(path)) {
            return path;
        }
    }
    return askFontconfig();
}

}  // namespace eng
