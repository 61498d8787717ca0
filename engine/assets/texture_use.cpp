/*
 * Subtracts the known idle holds from the reference count: 4 references less 1 own, 1 cached and 2
 * idle frames leave 0, unused.
 */
#include "engine/assets/texture_use.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

namespace eng {

bool isTextureInUse(const Texture& texture, int ownHolds) {
    int holds = int(texture.referenceCount()) - ownHolds;
    if (TextureCache::shared().holds(texture)) {
        --holds;
    }
    holds -= SpriteFrameCache::shared().idleFrameCount(texture);
    return holds > 0;
}

}  // namespace eng
