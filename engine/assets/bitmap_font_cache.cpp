/*
 * Resolves a font name to a full path, loads the font on first use and holds one reference to it
 * from then on. Callers get the cache's pointer and must retain a font they keep beyond removeAll.
 */
#include "engine/assets/bitmap_font_cache.h"

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {

// Never destroyed: fonts may still be held by labels while the process exits.
BitmapFontCache& BitmapFontCache::shared() {
    static BitmapFontCache* instance = new BitmapFontCache();
    return *instance;
}

BitmapFont* BitmapFontCache::font(std::string_view path) {
    std::string fullPath = FileUtils::shared().fullPathFor(path);
    if (fullPath.empty()) {
        logf("BitmapFontCache: font '%.*s' not found", int(path.size()), path.data());
        return nullptr;
    }
    // Keyed by the resolved path, so different names for one file share a font.
    if (auto found = fonts_.find(fullPath); found != fonts_.end()) {
        return found->second;
    }
    BitmapFont* font = BitmapFont::create(fullPath);
    if (!font) {
        // Failures are not remembered; the next request tries the file again.
        return nullptr;
    }
    font->retain();
    fonts_.emplace(std::move(fullPath), font);
    return font;
}

void BitmapFontCache::removeAll() {
    for (auto& [path, font] : fonts_) {
        font->release();
    }
    fonts_.clear();
}

}  // namespace eng
