/*
 * Resolves a path, parses the file on the first request and remembers the outcome by full path,
 * failures included.
 */
#include "engine/layout/layout_cache.h"

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/layout/layout_reader.h"

namespace eng {

LayoutCache& LayoutCache::shared() {
    static LayoutCache cache;
    return cache;
}

const LayoutDescription* LayoutCache::find(std::string_view path) {
    std::string fullPath = FileUtils::shared().fullPathFor(path);
    if (fullPath.empty()) {
        // Returns before anything is stored, so a file that appears later is found by a later
        // request.
        logf("layout %.*s: no such file", int(path.size()), path.data());
        return nullptr;
    }
    auto found = files_.find(fullPath);
    if (found == files_.end()) {
        // Stays empty when reading or parsing fails, and is stored that way as the mark of a
        // failed file.
        std::optional<LayoutDescription> description;
        std::optional<std::string> text = FileUtils::shared().readFile(fullPath);
        LayoutDescription read;
        if (!text) {
            logf("layout %s: cannot be read", fullPath.c_str());
        } else if (readLayoutDescription(*text, std::string(path), read)) {
            description = std::move(read);
        }
        found = files_.emplace(fullPath, std::move(description)).first;
    }
    // Adding entries to a std::map does not move the others, so earlier pointers survive later
    // requests.
    return found->second ? &*found->second : nullptr;
}

void LayoutCache::removeAll() {
    files_.clear();
}

}  // namespace eng
