// Building the quads of a draw list.
#include "engine/scene/draw_list.h"

namespace eng {

DrawQuad quadForRect(const AffineTransform& toWorld, const Rect& localRect, Texture* texture,
                     const Rect& uvRect, Color4B color) {
    DrawQuad quad;
    quad.texture = texture;
    quad.corners[0] = toWorld.apply({localRect.minX(), localRect.minY()});
    quad.corners[1] = toWorld.apply({localRect.maxX(), localRect.minY()});
    quad.corners[2] = toWorld.apply({localRect.maxX(), localRect.maxY()});
    quad.corners[3] = toWorld.apply({localRect.minX(), localRect.maxY()});
    // v grows downwards: the bottom corners take the far edge of the texture area.
    const float u0 = uvRect.minX(), u1 = uvRect.maxX();
    const float top = uvRect.minY(), bottom = uvRect.maxY();
    quad.texCoords[0] = {u0, bottom};
    quad.texCoords[1] = {u1, bottom};
    quad.texCoords[2] = {u1, top};
    quad.texCoords[3] = {u0, top};
    quad.color = color;
    return quad;
}

}  // namespace eng
