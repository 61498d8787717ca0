/*
 * Turns JSON sprite sheets and whole image files into sprite frames that are looked up by name or
 * by the image's full path. A sheet's root, image and frame rectangles are checked before its
 * first frame is stored, so a refused sheet leaves both maps as they were. Each map entry owns one
 * reference to its frame, given back on replacement or in removeAll, and each frame retains a
 * texture obtained from TextureCache. The pointers handed out are borrowed, so a caller that keeps
 * one beyond a replacement or removeAll must retain it.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/files/json_document.h"

namespace eng {
namespace {

// JSON integers and decimals both count, while a quoted "12" is treated like a missing member and
// gives nullopt.
std::optional<float> numberMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* member = findMember(object, name);
    if (!member || !member->IsNumber()) {
        return std::nullopt;
    }
    return float(member->GetDouble());
}

// The frame's rectangle when the entry is well formed and lies inside the image.
std::optional<Rect> frameRect(const rapidjson::Value& entry, const Texture& texture) {
    auto x = numberMember(entry, "x"), y = numberMember(entry, "y");
    auto w = numberMember(entry, "w"), h = numberMember(entry, "h");
    // The presence tests come first, so the dereferences after them are valid. A frame may touch
    // the image's edge: in a 128 pixel wide image x 64 with w 64 passes, since 128 is not greater
    // than 128, but w 65 is refused.
    if (!x || !y || !w || !h || *x < 0 || *y < 0 || *w <= 0 || *h <= 0 ||
        *x + *w > float(texture.width()) || *y + *h > float(texture.height())) {
        return std::nullopt;
    }
    return Rect(*x, *y, *w, *h);
}

}  // namespace

// Never destroyed: frames may still be held by sprites while the process exits.
SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteSheet(std::string_view path) {
    std::string sheetPath = FileUtils::shared().fullPathFor(path);
    if (sheetPath.empty()) {
        logf("SpriteFrameCache: sprite sheet '%.*s' not found", int(path.size()), path.data());
        return false;
    }
    // The key is the resolved path, so two spellings that resolve to the same file count as one
    // sheet.
    if (loadedSheets_.contains(sheetPath)) {
        return true;
    }
    rapidjson::Document document;
    if (!readJsonFile(sheetPath, document)) {
        return false;
    }
    if (!document.IsObject()) {
        logf("SpriteFrameCache: %s: the root is not an object", sheetPath.c_str());
        return false;
    }
    const rapidjson::Value* image = findMember(document, "image");
    if (!image || !image->IsString() || image->GetStringLength() == 0) {
        logf("SpriteFrameCache: %s: \"image\" must name the sheet's image", sheetPath.c_str());
        return false;
    }
    const rapidjson::Value* frames = findMember(document, "frames");
    if (!frames || !frames->IsObject()) {
        logf("SpriteFrameCache: %s: \"frames\" must be an object", sheetPath.c_str());
        return false;
    }
    std::string imagePath = FileUtils::pathBeside(sheetPath, image->GetString());
    Texture* texture = TextureCache::shared().texture(imagePath);
    if (!texture) {
        logf("SpriteFrameCache: %s: its image '%s' cannot be loaded", sheetPath.c_str(),
             imagePath.c_str());
        return false;
    }

    std::vector<std::pair<std::string, Rect>> parsed;
    for (const auto& member : frames->GetObject()) {
        // The explicit length keeps a name whole even when it contains an escaped null character.
        std::string name(member.name.GetString(), member.name.GetStringLength());
        std::optional<Rect> rect = frameRect(member.value, *texture);
        if (!rect) {
            logf(
                "SpriteFrameCache: %s: frame \"%s\" needs numbers x, y, w, h inside the %dx%d "
                "image; left out",
                sheetPath.c_str(), name.c_str(), texture->width(), texture->height());
            continue;
        }
        parsed.emplace_back(std::move(name), *rect);
    }
    // The check covers names from earlier sheets and from addFrame as well as a name repeated
    // inside this sheet, because each stored frame is visible to the next round.
    for (auto& [name, rect] : parsed) {
        if (frames_.contains(name)) {
            logf("SpriteFrameCache: %s: frame \"%s\" is already known; the first one is kept",
                 sheetPath.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect);
        // The map holds raw pointers, so the cache takes its own reference here, which removeAll
        // or a replacing addFrame gives back.
        frame->retain();
        frames_.emplace(std::move(name), frame);
    }
    // Recorded only after success, so a sheet that failed is read again on the next request. One
    // with left-out frames counts as loaded and is not retried.
    loadedSheets_.insert(std::move(sheetPath));
    return true;
}

SpriteFrame* SpriteFrameCache::find(std::string_view name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logf("SpriteFrameCache: no sprite frame \"%.*s\"", int(name.size()), name.data());
        return nullptr;
    }
    return found->second;
}

// Unlike find, this logs nothing when the name is absent, which suits a mere question.
bool SpriteFrameCache::contains(std::string_view name) const {
    return frames_.find(name) != frames_.end();
}

void SpriteFrameCache::addFrame(std::string name, SpriteFrame* frame) {
    if (!frame) {
        logf("SpriteFrameCache: no frame given for \"%s\"", name.c_str());
        return;
    }
    // Retaining comes before the release below so that adding the frame already stored under this
    // name is harmless: its count goes from 1 to 2 and back to 1. In the other order it would
    // reach 0 and the slot would keep a dead pointer.
    frame->retain();
    auto [slot, inserted] = frames_.try_emplace(std::move(name), frame);
    if (!inserted) {
        slot->second->release();
        slot->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::frameForImage(std::string_view path) {
    std::string imagePath = FileUtils::shared().fullPathFor(path);
    // Whole images live in their own map, so an image path cannot collide with a frame name from a
    // sheet.
    if (auto found = imageFrames_.find(imagePath); found != imageFrames_.end()) {
        return found->second;
    }
    // When the path did not resolve, the name as given is passed on, so that the texture cache's
    // log line shows what was asked for.
    Texture* texture = TextureCache::shared().texture(imagePath.empty() ? path : imagePath);
    if (!texture) {
        return nullptr;
    }
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, float(texture->width()), float(texture->height())));
    frame->retain();
    imageFrames_.emplace(std::move(imagePath), frame);
    return frame;
}

int SpriteFrameCache::idleFrameCount(const Texture& texture) const {
    int idle = 0;
    for (const auto* frames : {&frames_, &imageFrames_}) {
        for (const auto& [name, frame] : *frames) {
            // A count of 1 means the cache's own reference is the only one left. Such a frame
            // holds one reference to its texture, which is why isTextureInUse can subtract this
            // result from the texture's count.
            if (frame->texture() == &texture && frame->referenceCount() == 1) {
                ++idle;
            }
        }
    }
    return idle;
}

void SpriteFrameCache::removeAll() {
    for (auto* frames : {&frames_, &imageFrames_}) {
        for (auto& [name, frame] : *frames) {
            frame->release();
        }
        frames->clear();
    }
    // Without this, addSpriteSheet would report a sheet as loaded although its frames are gone.
    loadedSheets_.clear();
}

}  // namespace eng
