/*
 * Keeps turned copies of textured quads, grouped by source texture, and copies them to the output
 * in place of triangles. Each paint has to begin with startPaint, which moves the angles recorded
 * by draw into lastAngles_ and drops the pictures of sources no longer drawn. draw records the
 * quad's new angle, compares it with the last one, and either declines or copies a picture found
 * in pictures_ or rendered by make. pictures_ owns its textures, so whatever removes an entry also
 * destroys its texture.
 */
#include "engine/backend/software/turned_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/backend/software/pixel_area.h"
#include "engine/backend/software/texture_upload.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr float STEP = 2 * std::numbers::pi_v<float> / TurnedPictures::STEPS;
// Closer than this to a step, in radians, a quad counts as on it.
constexpr float ON_STEP = 1e-4f;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

TurnedPictures::TurnedPictures(SDL_Renderer* renderer, std::uint32_t outputFormat)
    : renderer_(renderer), format_(withAlpha(outputFormat)) {}

TurnedPictures::~TurnedPictures() {
    for (auto& [source, pictures] : pictures_) {
        destroy(pictures);
    }
}

void TurnedPictures::destroy(Pictures& pictures) {
    for (auto& [key, picture] : pictures) {
        SDL_DestroyTexture(picture.sdl);
    }
    pictures.clear();
}

std::size_t TurnedPictures::pictureCount() const {
    std::size_t count = 0;
    for (const auto& [source, pictures] : pictures_) {
        count += pictures.size();
    }
    return count;
}

bool TurnedPictures::draw(const DrawQuad& quad, const AffineTransform& worldToPixel,
                          SDL_Texture* source) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = worldToPixel.apply(quad.corners[i]);
    }
    const Vec2 along = p[1] - p[0];
    const Vec2 up = p[3] - p[0];
    const float wide = length(along);
    const float high = length(up);
    // Both 1e-3 tests scale with the side lengths, so they bound an angle: about 0.06 degrees off
    // square is tolerated, and a quad that close to either axis is declined. These quads leave
    // before their angle is recorded.
    if (wide < 1 || high < 1 || std::abs(along.x * up.x + along.y * up.y) > 1e-3f * wide * high ||
        std::abs(along.x) < 1e-3f * wide || std::abs(along.y) < 1e-3f * wide) {
        return false;
    }
    const float angle = std::atan2(along.y, along.x);
    const Vec2 centre = (p[0] + p[2]) * 0.5f;
    std::array<float, 8> texCoords{};
    for (int i = 0; i < 4; ++i) {
        texCoords[std::size_t(2 * i)] = quad.texCoords[i].x;
        texCoords[std::size_t(2 * i + 1)] = quad.texCoords[i].y;
    }
    const Track track{source, texCoords, int(std::lround(centre.x)), int(std::lround(centre.y))};
    // Recorded even when this call goes on to decline, since the next paint compares against it. A
    // quad whose centre rounds to another pixel has a new track, finds no last angle and is
    // declined.
    angles_[track] = angle;
    const auto last = lastAngles_.find(track);
    // remainder brings the difference into -π to π, so going from 179 to -179 degrees counts as 2
    // degrees, under the 3 of half a step, and not as 358.
    if (last == lastAngles_.end() ||
        std::abs(std::remainder(angle - last->second, 2 * std::numbers::pi_v<float>)) < STEP / 2) {
        return false;
    }
    // At 50 degrees, step is 8 (48 degrees) and turn is -2 degrees. A 100 by 20 quad then needs
    // 100 cos 48 + 20 sin 48 = 81.8, so 82 + 2 = 84 pixels across, and 90 down.
    const int step = int(std::lround(angle / STEP));
    const float turn = float(step) * STEP - angle;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const float stepCos = std::abs(std::cos(float(step) * STEP));
    const float stepSin = std::abs(std::sin(float(step) * STEP));
    // A pixel to spare on each side for the triangles' rounding.
    const int width = int(std::ceil(wide * stepCos + high * stepSin)) + 2;
    const int height = int(std::ceil(wide * stepSin + high * stepCos)) + 2;
    const std::uint32_t colour = std::uint32_t(quad.color.r) << 24 |
                                 std::uint32_t(quad.color.g) << 16 |
                                 std::uint32_t(quad.color.b) << 8 | quad.color.a;
    // atan2 gives steps from -30 to 30. The double modulo folds them into 0 to 59, so -8 becomes
    // 52, and both ends, being the same half turn, share 30.
    const Key key{texCoords, ((step % STEPS) + STEPS) % STEPS, width, height, colour};
    // Unscaled, where the turned quad's own pixels are, so that a step's picture shows the
    // very pixels SDL's triangles would at that angle.
    const SDL_Rect placed{int(std::lround(centre.x - width * 0.5f)),
                          int(std::lround(centre.y - height * 0.5f)), width, height};
    SDL_Texture* picture = nullptr;
    Pictures& ofSource = pictures_[source];
    if (auto found = ofSource.find(key); found != ofSource.end()) {
        found->second.drawnIn = paints_;
        picture = found->second.sdl;
    } else {
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            // A quad on its step keeps its own corners, moved by whole pixels.
            const Vec2 d = p[i] - centre;
            const Vec2 at = std::abs(turn) < ON_STEP
                                ? p[i]
                                : Vec2(centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y);
            vertices[i] = {{at.x - float(placed.x), at.y - float(placed.y)},
                           {quad.color.r, quad.color.g, quad.color.b, quad.color.a},
                           {quad.texCoords[i].x, quad.texCoords[i].y}};
        }
        picture = make(ofSource, key, source, vertices, width, height);
    }
    if (!picture) {
        return false;
    }
    // Cut to what the quad itself may touch: a repaint covers no more around it.
    const SDL_Rect bounds = pixelBounds(quad, worldToPixel);
    SDL_Rect shown;
    if (!SDL_IntersectRect(&placed, &bounds, &shown)) {
        return true;
    }
    const SDL_Rect from{shown.x - placed.x, shown.y - placed.y, shown.w, shown.h};
    if (SDL_RenderCopy(renderer_, picture, &from, &shown) != 0) {
        logf("painter: drawing a turned picture failed: %s", SDL_GetError());
    }
    return true;
}

SDL_Texture* TurnedPictures::make(Pictures& into, const Key& key, SDL_Texture* source,
                                  const SDL_Vertex (&vertices)[4], int width, int height) {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) {
        logf("painter: no turned picture of %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The state changed below is read first and put back before the result is checked, so a failed
    // draw restores it too.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &sourceBlend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);

    SDL_SetRenderTarget(renderer_, picture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The texels themselves, alpha and all, times the quad's colour: the copy onto the output
    // mixes them.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    // Split as the painter splits quads (see draw_list_painter.cpp).
    constexpr int INDICES[6] = {3, 2, 1, 3, 1, 0};
    const bool drawn = SDL_RenderGeometry(renderer_, source, vertices, 4, INDICES, 6) == 0;
    // SDL may batch commands, so the queued ones run here, while the picture is still the target
    // and the source still has its changed blend mode.
    SDL_RenderFlush(renderer_);

    SDL_SetTextureBlendMode(source, sourceBlend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
    if (!drawn) {
        logf("painter: cannot turn a picture: %s", SDL_GetError());
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // draw calls this only when the key was not found, so the emplace succeeds and the map becomes
    // the texture's owner.
    into.emplace(key, Picture{picture, paints_});
    return picture;
}

void TurnedPictures::forget(SDL_Texture* source) {
    if (auto found = pictures_.find(source); found != pictures_.end()) {
        destroy(found->second);
        pictures_.erase(found);
    }
    // Tracks hold the bare pointer, and a later texture may get the same address. Left in place,
    // these angles would be taken for that texture's own.
    for (std::map<Track, float>* angles : {&lastAngles_, &angles_}) {
        std::erase_if(*angles,
                      [source](const auto& entry) { return std::get<0>(entry.first) == source; });
    }
}

void TurnedPictures::startPaint(const std::unordered_set<SDL_Texture*>& drawnSources) {
    // A quad missing from one paint has no last angle in the next. The clear is needed because a
    // moved-from map has no specified contents.
    lastAngles_ = std::move(angles_);
    angles_.clear();
    const bool sweep = ++paints_ % SWEEP_PAINTS == 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!drawnSources.contains(it->first)) {
            destroy(it->second);
            it = pictures_.erase(it);
            continue;
        }
        if (sweep) {
            // A picture last drawn in paint 60 is 240 paints old at the sweep of paint 300 and
            // stays until 360; one from paint 59 goes at 300.
            std::erase_if(it->second, [this](auto& entry) {
                const bool stale = paints_ - entry.second.drawnIn > KEPT_PAINTS;
                if (stale) {
                    SDL_DestroyTexture(entry.second.sdl);
                }
                return stale;
            });
        }
        ++it;
    }
}

}  // namespace eng
