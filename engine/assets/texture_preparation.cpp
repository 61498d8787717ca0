/*
 * Keeps one process-wide preparer and runs it on the caller's thread; with none installed,
 * prepareTexture leaves the texture untouched.
 */
#include "engine/assets/texture_preparation.h"

namespace eng {

namespace {

TexturePreparer& installed() {
    static TexturePreparer* preparer = new TexturePreparer();
    return *preparer;
}

}  // namespace

void setTexturePreparer(TexturePreparer preparer) {
    installed() = std::move(preparer);
}

void prepareTexture(Texture& texture) {
    if (installed()) {
        installed()(texture);
    }
}

}  // namespace eng
