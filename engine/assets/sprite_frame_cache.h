// Sprite frames by name, as the game asks for them ("cube_3.png"), filled from sprite sheets
// (documented in resources/README.md) and from whole image files.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/sprite_frame.h"

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    // Loads a sheet: a JSON file of the project's own format, whatever its extension. A sheet
    // already loaded is not read again. False, with a log line, when the file is missing, is
    // not a sheet or its image cannot be loaded; a single bad frame is logged and left out.
    // A frame name that is already known keeps its first frame.
    bool addSpriteSheet(std::string_view path);
    // Null and a log line when no frame has that name.
    SpriteFrame* find(std::string_view name) const;
    bool contains(std::string_view name) const;
    // Adds or replaces a frame under `name`; the cache retains it.
    void addFrame(std::string name, SpriteFrame* frame);
    // A whole image file as one frame, kept by the image's full path. Null when the image
    // cannot be loaded.
    SpriteFrame* frameForImage(std::string_view path);
    // The frames of `texture` that nothing but this cache holds.
    int idleFrameCount(const Texture& texture) const;
    void removeAll();

  private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*, std::less<>> frames_;
    std::map<std::string, SpriteFrame*, std::less<>> imageFrames_;
    std::set<std::string, std::less<>> loadedSheets_;
};

}  // namespace eng
