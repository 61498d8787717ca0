/*
 * Resolves image names to full paths and keeps one retained texture for each, made by a
 * replaceable loader on first request. Failures are not stored, so the next request tries again.
 * Returned pointers are borrowed, and whoever needs one after removeAll must retain it.
 */
#include "engine/assets/texture_cache.h"

#include "engine/assets/image_size.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {

// Never destroyed: textures may still be held by nodes while the process exits.
TextureCache& TextureCache::shared() {
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::texture(std::string_view path) {
    std::string fullPath = FileUtils::shared().fullPathFor(path);
    if (fullPath.empty()) {
        logf("TextureCache: image '%.*s' not found", int(path.size()), path.data());
        return nullptr;
    }
    if (auto found = textures_.find(fullPath); found != textures_.end()) {
        return found->second;
    }
    Texture* texture = loader_(fullPath);
    if (!texture) {
        return nullptr;
    }
    // The loader hands over an autoreleased texture; this reference keeps it alive for as long as
    // it is in the map.
    texture->retain();
    textures_.emplace(std::move(fullPath), texture);
    return texture;
}

Texture* TextureCache::find(std::string_view path) const {
    auto found = textures_.find(FileUtils::shared().fullPathFor(path));
    return found == textures_.end() ? nullptr : found->second;
}

// Textures already in the map stay as the earlier loader made them, so a backend should install
// its loader before images are requested.
void TextureCache::setLoader(TextureLoader loader) {
    loader_ = loader ? std::move(loader) : TextureLoader(loadImageHeader);
}

Texture* TextureCache::loadImageHeader(const std::string& fullPath) {
    std::optional<std::string> bytes = FileUtils::shared().readFile(fullPath);
    if (!bytes) {
        logf("TextureCache: cannot read image '%s'", fullPath.c_str());
        return nullptr;
    }
    std::optional<ImageSize> size = readImageSize(*bytes);
    if (!size) {
        logf("TextureCache: '%s' is not a PNG or JPEG image with a whole header", fullPath.c_str());
        return nullptr;
    }
    return Texture::create(fullPath, size->width, size->height);
}

bool TextureCache::holds(const Texture& texture) const {
    auto found = textures_.find(texture.path());
    // The address is compared too: after removeAll a sprite may still hold the old texture while a
    // new one has been loaded under the same path.
    return found != textures_.end() && found->second == &texture;
}

void TextureCache::removeAll() {
    for (auto& [path, texture] : textures_) {
        texture->release();
    }
    textures_.clear();
}

}  // namespace eng
