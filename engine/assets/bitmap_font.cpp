/*
 * Parses a text font description into metrics, glyphs, kerning pairs and page textures, then uses
 * them to place or measure UTF-8 text. init gathers page names and glyphs over the whole file and
 * only afterwards loads the pages and checks each glyph against its page, so the order of the
 * lines does not matter. A malformed line costs just that line, while a missing common line or
 * page fails the font. layOut and measure run the same loop, which keeps the measured box in step
 * with the placed glyphs.
 */
#include "engine/assets/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/assets/texture_cache.h"
#include "engine/assets/utf8.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {
namespace {

// One line of the file: its tag and its key=value pairs, values unquoted.
struct FontLine {
    // The tag, keys and values are views into the file's text, so a FontLine must not outlive the
    // string that init read.
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;

    // The whole value has to be a number that fits an int: "12px" stops at the p and gives
    // nothing, as do an empty value and one that overflows.
    std::optional<int> integer(std::string_view key) const {
        auto found = values.find(key);
        if (found == values.end()) {
            return std::nullopt;
        }
        int value = 0;
        const char* end = found->second.data() + found->second.size();
        auto [stop, error] = std::from_chars(found->second.data(), end, value);
        if (error != std::errc() || stop != end) {
            return std::nullopt;
        }
        return value;
    }
    std::optional<std::string_view> text(std::string_view key) const {
        auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Nothing when a pair lacks its '=' or a quoted value its closing quote.
std::optional<FontLine> splitLine(std::string_view line) {
    // A line such as page id=0 file="my font.png" yields the tag page and two pairs. A blank line
    // is no error: it yields an empty tag, which init passes over.
    FontLine parsed;
    std::size_t at = 0;
    auto skipSpaces = [&] {
        while (at < line.size() && isSpace(line[at])) {
            ++at;
        }
    };
    skipSpaces();
    std::size_t start = at;
    while (at < line.size() && !isSpace(line[at])) {
        ++at;
    }
    parsed.tag = line.substr(start, at - start);
    // The comma operator skips the spaces before each test, so trailing blanks end the loop
    // instead of starting an empty key.
    while (skipSpaces(), at < line.size()) {
        start = at;
        while (at < line.size() && line[at] != '=' && !isSpace(line[at])) {
            ++at;
        }
        // Rejects a word without '=' and a pair that has no key, such as "=5".
        if (at >= line.size() || line[at] != '=' || at == start) {
            return std::nullopt;
        }
        std::string_view key = line.substr(start, at - start);
        ++at;
        std::string_view value;
        if (at < line.size() && line[at] == '"') {
            // A quoted value runs to the next quote and may contain spaces; there is no escape for
            // a quote inside it.
            std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            value = line.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            start = at;
            while (at < line.size() && !isSpace(line[at])) {
                ++at;
            }
            value = line.substr(start, at - start);
        }
        // A key given twice keeps its last value.
        parsed.values[key] = value;
    }
    return parsed;
}

}  // namespace

// Also covers an init that failed midway: each page in pages_ was retained before it was pushed.
BitmapFont::~BitmapFont() {
    for (Texture* page : pages_) {
        page->release();
    }
}

bool BitmapFont::init(const std::string& fullPath) {
    path_ = fullPath;
    std::optional<std::string> content = FileUtils::shared().readFile(fullPath);
    if (!content) {
        logf("BitmapFont: cannot read '%s'", fullPath.c_str());
        return false;
    }

    bool haveCommon = false;
    std::map<int, std::string> pageFiles;
    std::vector<Glyph> glyphs;
    std::string_view rest = *content;
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // substr(0, npos) above takes the whole remainder, so a last line without a newline is
        // still read, and emptying rest then ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Files with CRLF line ends would otherwise carry the '\r' into the last value, and its
        // number would fail to parse.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::optional<FontLine> parsed = splitLine(line);
        bool usable = parsed.has_value();
        if (usable && parsed->tag.empty()) {
            continue;
        }
        if (usable && parsed->tag == "common") {
            auto lineHeight = parsed->integer("lineHeight");
            auto base = parsed->integer("base");
            usable = lineHeight && base && *lineHeight > 0;
            if (usable) {
                lineHeight_ = float(*lineHeight);
                base_ = float(*base);
                haveCommon = true;
            }
        } else if (usable && parsed->tag == "page") {
            auto id = parsed->integer("id");
            auto file = parsed->text("file");
            usable = id && file && *id >= 0 && !file->empty();
            if (usable) {
                pageFiles[*id] = std::string(*file);
            }
        } else if (usable && parsed->tag == "char") {
            auto id = parsed->integer("id");
            auto x = parsed->integer("x"), y = parsed->integer("y");
            auto width = parsed->integer("width"), height = parsed->integer("height");
            auto xOffset = parsed->integer("xoffset"), yOffset = parsed->integer("yoffset");
            auto advance = parsed->integer("xadvance");
            // A char line without a page means page 0, but a page that is present and not a number
            // makes the line unusable.
            auto page = parsed->text("page") ? parsed->integer("page") : std::optional(0);
            // 0x10FFFF is the highest Unicode code point. Offsets and advance have no lower bound
            // here, since a glyph may reach left of the pen or above the line.
            usable = id && x && y && width && height && xOffset && yOffset && advance && page &&
                     *id >= 0 && *id <= 0x10FFFF && *x >= 0 && *y >= 0 && *width >= 0 &&
                     *height >= 0 && *page >= 0;
            if (usable) {
                glyphs.push_back(
                    Glyph{char32_t(*id), Rect(float(*x), float(*y), float(*width), float(*height)),
                          Vec2(float(*xOffset), float(*yOffset)), float(*advance), *page});
            }
        } else if (usable && parsed->tag == "kerning") {
            auto first = parsed->integer("first"), second = parsed->integer("second");
            auto amount = parsed->integer("amount");
            usable = first && second && amount && *first >= 0 && *second >= 0;
            if (usable) {
                kernings_[{char32_t(*first), char32_t(*second)}] = float(*amount);
            }
        } else if (usable) {
            // These tags are accepted without being read; any other unknown tag is logged as
            // malformed.
            usable = parsed->tag == "info" || parsed->tag == "chars" || parsed->tag == "kernings";
        }
        if (!usable) {
            logf("BitmapFont: %s line %d is malformed and skipped: %.*s", fullPath.c_str(),
                 lineNumber, int(line.size()), line.data());
        }
    }

    if (!haveCommon) {
        logf("BitmapFont: %s has no usable \"common\" line", fullPath.c_str());
        return false;
    }
    if (pageFiles.empty()) {
        logf("BitmapFont: %s names no page image", fullPath.c_str());
        return false;
    }
    for (const auto& [id, file] : pageFiles) {
        // The map yields ids in ascending order, so they have to run 0, 1, 2 without a gap: ids 0,
        // 1 and 3 fail with page 2 missing. This is what lets a page id serve as an index into
        // pages_.
        if (id != int(pages_.size())) {
            logf("BitmapFont: %s: page %d is missing", fullPath.c_str(), int(pages_.size()));
            return false;
        }
        Texture* page = TextureCache::shared().texture(FileUtils::pathBeside(fullPath, file));
        if (!page) {
            logf("BitmapFont: %s: page image '%s' cannot be loaded", fullPath.c_str(),
                 file.c_str());
            return false;
        }
        page->retain();
        pages_.push_back(page);
    }
    for (const Glyph& glyph : glyphs) {
        // Negative page numbers were refused while parsing, so only the upper bound is tested. On
        // a page 256 wide, a glyph at x = 250 with width 10 reaches 260 and is left out.
        const Texture* page = glyph.page < pageCount() ? pages_[glyph.page] : nullptr;
        if (!page || glyph.rect.maxX() > float(page->width()) ||
            glyph.rect.maxY() > float(page->height())) {
            logf("BitmapFont: %s: glyph U+%04X lies outside its page; left out", fullPath.c_str(),
                 unsigned(glyph.codepoint));
            continue;
        }
        // If a code point appears more than once, the last one that fits its page wins.
        glyphs_[glyph.codepoint] = glyph;
    }
    return true;
}

Texture* BitmapFont::texture(int page) const {
    return page >= 0 && page < pageCount() ? pages_[page] : nullptr;
}

const Glyph* BitmapFont::glyph(char32_t codepoint) const {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) {
        // The pointer refers to the map's own entry. Only init changes glyphs_, so it stays valid
        // as long as the font does.
        return &found->second;
    }
    // insert reports true only the first time, which limits the log to one line per code point and
    // font. The set is mutable so that this const lookup can record it.
    if (reportedMissing_.insert(codepoint).second) {
        logf("BitmapFont: %s has no glyph for U+%04X", path_.c_str(), unsigned(codepoint));
    }
    return nullptr;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto found = kernings_.find({first, second});
    return found == kernings_.end() ? 0.0f : found->second;
}

// The shared loop behind layOut and measure; measure passes null for placed and takes only the
// size.
Size BitmapFont::layOutInto(std::string_view utf8, std::vector<PlacedGlyph>* placed) const {
    if (utf8.empty()) {
        return {};
    }
    float pen = 0, widest = 0;
    int line = 0;
    char32_t previous = 0;
    for (char32_t codepoint : decodeUtf8(utf8)) {
        if (codepoint == U'\n') {
            ++line;
            pen = 0;
            // Zero stands for no left neighbour, so no kerning is applied across a line break.
            previous = 0;
            continue;
        }
        const Glyph* found = glyph(codepoint);
        if (!found) {
            // previous is left alone, so the glyphs on either side of a missing one are kerned as
            // neighbours.
            continue;
        }
        if (previous) {
            pen += kerning(previous, codepoint);
        }
        if (placed) {
            // With a line height of 20, the pen at 12 on the second line and an offset of (1, 3),
            // the corner lands at (13, 23).
            placed->push_back({found, Vec2(pen, float(line) * lineHeight_) + found->offset});
        }
        pen += found->advance;
        // Width is measured by the pen, not by the glyph's rectangle. Taking the maximum after
        // each glyph keeps the widest point even if a negative kerning or advance moves the pen
        // back.
        widest = std::max(widest, pen);
        previous = codepoint;
    }
    // line counts the breaks, so a text of one line has height lineHeight_ and a trailing newline
    // adds one more line.
    return {widest, float(line + 1) * lineHeight_};
}

std::vector<PlacedGlyph> BitmapFont::layOut(std::string_view utf8) const {
    std::vector<PlacedGlyph> placed;
    layOutInto(utf8, &placed);
    return placed;
}

Size BitmapFont::measure(std::string_view utf8) const {
    return layOutInto(utf8, nullptr);
}

}  // namespace eng
