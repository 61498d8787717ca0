// Making a texture ready to draw ahead of its first draw. Decoding a large image and uploading
// it takes tens of milliseconds, which a player feels as a frozen frame when it happens in play
// (the first clear of a session, the first popup); a scene that knows what it will draw asks
// for it while nothing moves. The drawing backend installs the preparer: it decodes and uploads
// the texture at once and keeps it ready for the rest of the process. Without one (the headless
// game) preparing does nothing.
#pragma once

#include <functional>

#include "engine/assets/texture.h"

namespace eng {

using TexturePreparer = std::function<void(Texture& texture)>;

// An empty preparer takes the installed one away.
void setTexturePreparer(TexturePreparer preparer);
void prepareTexture(Texture& texture);

}  // namespace eng
