// Frame animations by name ("eliminateAnimation_3_a"), registered by code or loaded from
// animation files (documented in resources/README.md).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/animation.h"

namespace eng {

class AnimationCache {
  public:
    static AnimationCache& shared();

    // Adds or replaces the animation under `name`; the cache retains it.
    void add(std::string name, Animation* animation);
    // Null and a log line when no animation has that name.
    Animation* find(std::string_view name) const;
    bool contains(std::string_view name) const;
    // Loads every animation of a file; their frames must already be in the sprite-frame cache.
    // False, with a log line, when the file is missing or not an animation file; an animation
    // with a bad delay or a missing frame is logged and left out.
    bool addAnimations(std::string_view path);
    void removeAll();

  private:
    AnimationCache() = default;

    std::map<std::string, Animation*, std::less<>> animations_;
};

}  // namespace eng
