/*
 * Keeps one reference to each named animation, put there by add or built from a JSON file by
 * addAnimations. Loading resolves frame names through the shared sprite-frame cache, so the frames
 * have to be there first, and then hands each finished animation to add. Lookups return the
 * cache's own pointer without an extra reference, so a caller that keeps one past a replacement or
 * removeAll has to retain it.
 */
#include "engine/assets/animation_cache.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/files/json_document.h"

namespace eng {

// Never destroyed: animations may still be held by running actions while the process exits.
AnimationCache& AnimationCache::shared() {
    static AnimationCache* instance = new AnimationCache();
    return *instance;
}

void AnimationCache::add(std::string name, Animation* animation) {
    if (!animation) {
        logf("AnimationCache: no animation given for \"%s\"", name.c_str());
        return;
    }
    // Retain comes before the release below: adding the same animation again under its own name
    // could otherwise drop the last reference and leave a dangling pointer in the map.
    animation->retain();
    // try_emplace leaves an existing entry untouched and returns its slot, so the old animation
    // can still be released before it is overwritten.
    auto [slot, inserted] = animations_.try_emplace(std::move(name), animation);
    if (!inserted) {
        slot->second->release();
        slot->second = animation;
    }
}

Animation* AnimationCache::find(std::string_view name) const {
    auto found = animations_.find(name);
    if (found == animations_.end()) {
        logf("AnimationCache: no animation \"%.*s\"", int(name.size()), name.data());
        return nullptr;
    }
    return found->second;
}

// The quiet test: unlike find, a miss writes no log line.
bool AnimationCache::contains(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

bool AnimationCache::addAnimations(std::string_view path) {
    std::string filePath = FileUtils::shared().fullPathFor(path);
    if (filePath.empty()) {
        logf("AnimationCache: animation file '%.*s' not found", int(path.size()), path.data());
        return false;
    }
    rapidjson::Document document;
    if (!readJsonFile(filePath, document)) {
        return false;
    }
    const rapidjson::Value* animations = findMember(document, "animations");
    if (!animations || !animations->IsObject()) {
        logf("AnimationCache: %s: expected an object with an \"animations\" object",
             filePath.c_str());
        return false;
    }

    const SpriteFrameCache& frameCache = SpriteFrameCache::shared();
    // Entries are judged one by one, and a bad one does not fail the file. The result is therefore
    // true even if every entry was left out, and entries added earlier stay.
    for (const auto& member : animations->GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value* delay = findMember(member.value, "delay");
        const rapidjson::Value* frames = findMember(member.value, "frames");
        // The null tests come first because the later conditions dereference both pointers.
        // Checking for an empty list here also means spriteFrames can be empty after the loop only
        // if a frame was rejected.
        if (!delay || !delay->IsNumber() || delay->GetDouble() <= 0 || !frames ||
            !frames->IsArray() || frames->Empty()) {
            logf(
                "AnimationCache: %s: \"%s\" needs a positive \"delay\" and a non-empty "
                "\"frames\" list; left out",
                filePath.c_str(), name.c_str());
            continue;
        }
        std::vector<SpriteFrame*> spriteFrames;
        for (const auto& frameName : frames->GetArray()) {
            if (!frameName.IsString() || !frameCache.contains(frameName.GetString())) {
                logf("AnimationCache: %s: \"%s\" names a frame that is not loaded (%s); left out",
                     filePath.c_str(), name.c_str(),
                     frameName.IsString() ? frameName.GetString() : "not a string");
                // One unknown frame discards the whole animation instead of playing it with a gap;
                // the emptied list is the signal that skips add below.
                spriteFrames.clear();
                break;
            }
            spriteFrames.push_back(frameCache.find(frameName.GetString()));
        }
        if (!spriteFrames.empty()) {
            add(std::move(name),
                Animation::create(std::move(spriteFrames), float(delay->GetDouble())));
        }
    }
    return true;
}

// Gives up only the cache's references; an animation retained elsewhere lives on.
void AnimationCache::removeAll() {
    for (auto& [name, animation] : animations_) {
        animation->release();
    }
    animations_.clear();
}

}  // namespace eng
