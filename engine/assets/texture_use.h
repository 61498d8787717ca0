// Whether a texture is in use, for backends that decide how long to keep its pixels ready to
// draw.
#pragma once

#include "engine/assets/texture.h"

namespace eng {

// True when something beyond the asset caches holds `texture`, not counting the `ownHolds`
// references the caller keeps itself. The texture cache's reference and those of sprite frames
// that only the sprite-frame cache keeps do not count: nothing can show such a texture before
// a node asks the caches for it again. Cached animations and bitmap fonts do count: they are
// kept to be shown at any moment (an exit animation on every clear), so their textures should
// stay ready.
bool isTextureInUse(const Texture& texture, int ownHolds);

}  // namespace eng
