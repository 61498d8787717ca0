/*
 * Turns quads and world rectangles into pixel boxes and gathers boxes into an area. Both
 * pixelBounds overloads end in cornerBounds, and PixelArea::add clips a box before merging it with
 * those it meets. Because the held boxes stay disjoint, pixelCount can simply sum them.
 */
#include "engine/backend/software/pixel_area.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

SDL_Rect cornerBounds(const Vec2 (&corners)[4], const AffineTransform& worldToPixel) {
    Vec2 low = worldToPixel.apply(corners[0]);
    Vec2 high = low;
    // All four corners are compared because the transform may flip or turn the shape, so none is
    // known to be the lowest.
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = worldToPixel.apply(corners[i]);
        low = Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // Clamped so that a quad far off screen cannot overflow the integers.
    auto pixel = [](float v) { return int(std::clamp(v, -1e8f, 1e8f)); };
    // Corners from x = 10.2 to 19.5 give x0 = 9 and x1 = 21, a width of 12.
    const int x0 = pixel(std::floor(low.x)) - 1;
    const int y0 = pixel(std::floor(low.y)) - 1;
    const int x1 = pixel(std::ceil(high.x)) + 1;
    const int y1 = pixel(std::ceil(high.y)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SDL_Rect pixelBounds(const DrawQuad& quad, const AffineTransform& worldToPixel) {
    return cornerBounds(quad.corners, worldToPixel);
}

SDL_Rect pixelBounds(const Rect& world, const AffineTransform& worldToPixel) {
    const Vec2 corners[4] = {{world.minX(), world.minY()},
                             {world.maxX(), world.minY()},
                             {world.maxX(), world.maxY()},
                             {world.minX(), world.maxY()}};
    return cornerBounds(corners, worldToPixel);
}

void PixelArea::add(const SDL_Rect& rect, const SDL_Rect& bounds) {
    SDL_Rect grown;
    if (!SDL_IntersectRect(&rect, &bounds, &grown)) {
        return;
    }
    // A merged box can reach rectangles neither part met: merge until nothing overlaps.
    bool merged = true;
    // With {0,0,10,10} and {12,0,8,5} held, adding {8,8,7,4} meets only the first; their union
    // {0,0,15,12} then meets the second, leaving {0,0,20,12}. Each merge removes a held box, so
    // the loop ends.
    while (merged) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (SDL_HasIntersection(&grown, &*it)) {
                SDL_UnionRect(&grown, &*it, &grown);
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(grown);
}

long long PixelArea::pixelCount() const {
    long long count = 0;
    for (const SDL_Rect& rect : rects_) {
        count += (long long)rect.w * rect.h;
    }
    return count;
}

}  // namespace eng
