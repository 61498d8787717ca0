// Every texture the game uses, loaded once by its full path and kept until removeAll.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/texture.h"

namespace eng {

// Makes the texture of an image file given by its full path: a new (autoreleased) texture, or
// null after logging why. Drawing backends install one that decodes the pixels.
using TextureLoader = std::function<Texture*(const std::string& fullPath)>;

class TextureCache {
  public:
    static TextureCache& shared();

    // The texture of an image named as the file utilities resolve it; loaded on first use.
    // Null, with a log line, when the file is missing or the loader refuses it.
    Texture* texture(std::string_view path);
    // The texture of an image already loaded; null, silently, when it is not.
    Texture* find(std::string_view path) const;
    // An empty loader puts the default one back.
    void setLoader(TextureLoader loader);
    // The default loader: the size from the image header, no pixels.
    static Texture* loadImageHeader(const std::string& fullPath);
    // Whether `texture` is the one this cache keeps for its file.
    bool holds(const Texture& texture) const;
    // Drops the cache's hold on every texture; frames and sprites that retained one keep it.
    void removeAll();

  private:
    TextureCache() = default;

    std::map<std::string, Texture*, std::less<>> textures_;
    TextureLoader loader_ = loadImageHeader;
};

}  // namespace eng
