#include "engine/backend/software/draw_list_painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/assets/picture_scale.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_use.h"
#include "engine/backend/software/image_decoding.h"
#include "engine/backend/software/texture_upload.h"
#include "engine/core/log.h"

namespace eng {

namespace {

bool alongAxes(const Vec2 (&p)[4]) {
    return (p[0].x == p[3].x && p[1].x == p[2].x && p[0].y == p[1].y && p[2].y == p[3].y) ||
           (p[0].y == p[3].y && p[1].y == p[2].y && p[0].x == p[1].x && p[2].x == p[3].x);
}

// A corner of an upright textured quad on the whole pixel SDL cuts a copy's first corner to, the
// one below it: both corners there, a picture starts where SDL alone would start it (and where
// it starts a filled rectangle), and two that meet still meet. SDL's own cut of the size instead
// of the far corner would leave a line between them. A corner a hair below a pixel's edge, as
// float arithmetic leaves a shared edge on one of the two pictures, counts as on it.
float onWholePixel(float v) {
    return std::floor(v + 1.0f / 256);
}

// SDL takes the texels of an upright copy by truncating u × side at the corner it starts from
// and the span from there to the other, so a coordinate that float arithmetic puts a hair below
// the texel edge it means (8 / 41 × 41 gives 7.9999995) starts a piece of a picture a texel
// early and squeezes a texel more into its pixels. Such a coordinate is put a sliver past the
// edge; at the low end of a span that runs backwards (a mirrored picture) a sliver short of it,
// as SDL truncates the negative span towards zero. 0 and 1 stay exact: SDL refuses a coordinate
// beyond them.
float onTexelEdge(float u, int side, bool lowEndOfBackwardsSpan) {
    const float texels = u * float(side);
    const float edge = std::round(texels);
    if (std::abs(texels - edge) >= 1e-3f) {
        return u;
    }
    if (edge <= 0 || edge >= float(side)) {
        return edge <= 0 ? 0.0f : 1.0f;
    }
    const float sliver = lowEndOfBackwardsSpan ? -1.0f / 64 : 1.0f / 64;
    return (edge + sliver) / float(side);
}

// The texture coordinates of an upright quad whose u runs along the pixel rows and v down the
// columns, put on the texel edges they mean.
void onTexelEdges(const Vec2 (&p)[4], Vec2 (&uv)[4], int width, int height) {
    const bool straight = p[0].y == p[1].y && p[0].x == p[3].x && uv[0].y == uv[1].y &&
                          uv[2].y == uv[3].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
    if (!straight) {
        return;
    }
    const bool backwardsU = (p[1].x > p[0].x) != (uv[1].x > uv[0].x);
    const bool backwardsV = (p[3].y > p[0].y) != (uv[3].y > uv[0].y);
    const float lowU = std::min(uv[0].x, uv[1].x);
    const float lowV = std::min(uv[0].y, uv[3].y);
    for (Vec2& texel : uv) {
        texel = Vec2(onTexelEdge(texel.x, width, backwardsU && texel.x == lowU),
                     onTexelEdge(texel.y, height, backwardsV && texel.y == lowV));
    }
}

void mapCorners(const DrawQuad& quad, const AffineTransform& worldToPixel, Vec2 (&p)[4]) {
    for (int i = 0; i < 4; ++i) {
        p[i] = worldToPixel.apply(quad.corners[i]);
    }
}

// The rectangle a solid quad fills, when it is one: untextured, its edges along the pixel axes.
bool solidRectangle(const DrawQuad& quad, const AffineTransform& worldToPixel, SDL_FRect& rect) {
    if (quad.texture) {
        return false;
    }
    Vec2 p[4];
    mapCorners(quad, worldToPixel, p);
    if (!alongAxes(p)) {
        return false;
    }
    const float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    const float x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Whether the pixels SDL fills for `fill` surely include all of `rect`. SDL cuts a filled
// rectangle's corner and size to whole pixels separately, so up to two pixels of each far edge
// may stay unfilled.
bool fillCovers(const SDL_FRect& fill, const SDL_Rect& rect) {
    // A fill at x = 10.4, 100 wide, surely covers from ceil(10.4) = 11 to floor(110.4) - 2 = 108.
    // Erring on the small side only costs a clear and some hidden quads, while erring on the large
    // side would leave old pixels showing.
    return std::ceil(fill.x) <= float(rect.x) && std::ceil(fill.y) <= float(rect.y) &&
           std::floor(fill.x + fill.w) - 2 >= float(rect.x + rect.w) &&
           std::floor(fill.y + fill.h) - 2 >= float(rect.y + rect.h);
}

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, std::uint32_t outputFormat)
    : renderer_(renderer), outputFormat_(outputFormat), turned_(renderer, outputFormat) {
    SDL_RendererInfo info;
    clipsExactly_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    // Without BLEND the renderer copies alpha instead of mixing: half-transparent quads would
    // punch holes.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawListPainter::~DrawListPainter() {
    // An entry whose SDL texture could not be made still holds a reference to its engine texture,
    // so the release stands outside the check.
    for (auto& [texture, entry] : cache_) {
        if (entry.sdl) {
            SDL_DestroyTexture(entry.sdl);
        }
        texture->release();
    }
}

void DrawListPainter::paint(const DrawList& list, const AffineTransform& worldToPixel) {
    SDL_Rect whole{0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &whole);
    } else {
        SDL_GetRendererOutputSize(renderer_, &whole.w, &whole.h);
    }
    PixelArea area;
    // The same rectangle serves as the area and as its bounds.
    area.add(whole, whole);
    paint(list, worldToPixel, area);
}

void DrawListPainter::paint(const DrawList& list, const AffineTransform& worldToPixel,
                            const PixelArea& area) {
    // Comes before the return for an empty area, so that textures are let go and the new scene is
    // noted even when nothing is painted.
    dropUnused(list);
    if (area.isEmpty()) {
        return;
    }
    // The renderer's own state is read afresh, since the caller may have changed it between
    // paints. Were the mirrored clip or blend mode out of date, setClip or setBlend would skip a
    // call that is needed.
    clipped_ = SDL_RenderIsClipEnabled(renderer_);
    if (clipped_) {
        SDL_RenderGetClipRect(renderer_, &clip_);
    }
    outerClip_ = clip_;
    outerClipped_ = clipped_;
    SDL_GetRenderDrawBlendMode(renderer_, &blend_);
    const std::vector<DrawQuad>& quads = list.items();
    rects_ = area.rects();

    // What an opaque solid rectangle covers whole shows nothing from below it: that
    // rectangle's picture starts there, and needs no clearing.
    firstShown_.assign(rects_.size(), 0);
    std::size_t firstOfAll = quads.size();
    for (std::size_t r = 0; r < rects_.size(); ++r) {
        bool covered = false;
        // Searches from the top of the list down and stops at the first cover. The test comes
        // before the decrement, so the body still sees index 0 and the unsigned counter does no
        // harm when it wraps.
        for (std::size_t i = quads.size(); i-- > 0;) {
            SDL_FRect fill;
            if (quads[i].color.a == 255 && solidRectangle(quads[i], worldToPixel, fill) &&
                fillCovers(fill, rects_[r])) {
                firstShown_[r] = i;
                covered = true;
                break;
            }
        }
        // Without a cover the start stays 0: the rectangle is overwritten with opaque black, and
        // the whole list is drawn over it.
        if (!covered) {
            setClip(&rects_[r]);
            setBlend(SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &rects_[r]);
        }
        // The lowest start serves a single pass over all rectangles: with starts 7 and 3, that
        // pass begins at quad 3.
        firstOfAll = std::min(firstOfAll, firstShown_[r]);
    }

    if (clipsExactly_) {
        for (std::size_t r = 0; r < rects_.size(); ++r) {
            drawQuads(quads, worldToPixel, firstShown_[r], r);
        }
    } else {
        // A whole quad may spill into a rectangle whose start comes later in the list. That does
        // no harm, because the opaque fill at that start then paints over the spill.
        drawQuads(quads, worldToPixel, firstOfAll, EVERY_RECT);
    }
    setClip(outerClipped_ ? &outerClip_ : nullptr);
}

void DrawListPainter::drawQuads(const std::vector<DrawQuad>& quads,
                                const AffineTransform& worldToPixel, std::size_t from,
                                std::size_t onlyRect) {
    batchClip_ = onlyRect != EVERY_RECT ? &rects_[onlyRect] : outerClipped_ ? &outerClip_ : nullptr;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    // The batch's texture as made, for its size in texels.
    const Entry* batchEntry = nullptr;
    for (std::size_t index = from; index < quads.size(); ++index) {
        const DrawQuad& quad = quads[index];
        const SDL_Rect bounds = pixelBounds(quad, worldToPixel);
        SDL_FRect fill;
        if (solidRectangle(quad, worldToPixel, fill)) {
            flush();
            setBlend(quad.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, quad.color.r, quad.color.g, quad.color.b,
                                   quad.color.a);
            // Filling is the same pixel by pixel however it is cut, so each rectangle gets
            // only its own part.
            for (std::size_t r = 0; r < rects_.size(); ++r) {
                if ((onlyRect == EVERY_RECT || r == onlyRect) && index >= firstShown_[r] &&
                    SDL_HasIntersection(&bounds, &rects_[r])) {
                    setClip(&rects_[r]);
                    SDL_RenderFillRectF(renderer_, &fill);
                }
            }
            continue;
        }
        const bool shows = onlyRect == EVERY_RECT
                               ? showsInArea(index, bounds)
                               : SDL_HasIntersection(&bounds, &rects_[onlyRect]) == SDL_TRUE;
        if (!shows) {
            continue;
        }
        Vec2 p[4];
        mapCorners(quad, worldToPixel, p);
        if (quad.texture && !alongAxes(p) && drawTurned(quad, worldToPixel)) {
            continue;
        }
        if (quad.texture != batchTexture_) {
            flush();
            batchTexture_ = quad.texture;
            batchEntry = quad.texture ? entryFor(quad.texture) : nullptr;
        }
        batchTranslucent_ = batchTranslucent_ || quad.color.a != 255;
        Vec2 uv[4] = {quad.texCoords[0], quad.texCoords[1], quad.texCoords[2], quad.texCoords[3]};
        // SDL copies an upright textured quad as a scaled rectangle whose corner and size it
        // cuts to whole pixels apart, so two pictures meeting between pixels (the board's
        // slots in a window of any size) leave a line of background between them. Edges put
        // on whole pixels first meet exactly, each where the other begins.
        if (quad.texture && alongAxes(p)) {
            for (Vec2& corner : p) {
                corner = Vec2(onWholePixel(corner.x), onWholePixel(corner.y));
            }
            if (batchEntry->sdl) {
                onTexelEdges(p, uv, batchEntry->width, batchEntry->height);
            }
        }
        const int first = int(vertices_.size());
        const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        for (int i = 0; i < 4; ++i) {
            vertices_.push_back({{p[i].x, p[i].y}, color, {uv[i].x, uv[i].y}});
        }
        // Split along the bottom-right to top-left diagonal: SDL 2.26's software renderer maps
        // the texture of one triangle of large quads wrongly when they are split the other way.
        for (int offset : {3, 2, 1, 3, 1, 0}) {
            indices_.push_back(first + offset);
        }
    }
    flush();
}

bool DrawListPainter::drawTurned(const DrawQuad& quad, const AffineTransform& worldToPixel) {
    if (clipsExactly_ || !turnsAhead_) {
        return false;
    }
    const Entry* entry = entryFor(quad.texture);
    if (!entry->sdl) {
        return false;
    }
    flush();
    setClip(batchClip_);
    const bool drawn = turned_.draw(quad, worldToPixel, entry->sdl);
    // Making a turned picture switched the target, which dropped the clip rectangle.
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    return drawn;
}

bool DrawListPainter::showsInArea(std::size_t index, const SDL_Rect& bounds) const {
    for (std::size_t r = 0; r < rects_.size(); ++r) {
        if (index >= firstShown_[r] && SDL_HasIntersection(&bounds, &rects_[r])) {
            return true;
        }
    }
    return false;
}

void DrawListPainter::setClip(const SDL_Rect* clip) {
    if (clip) {
        // The stored rectangle counts only while clipping is on; after it is turned off, an old
        // one stays behind in clip_.
        if (clipped_ && SDL_RectEquals(clip, &clip_)) {
            return;
        }
        clip_ = *clip;
        clipped_ = true;
    } else {
        if (!clipped_) {
            return;
        }
        clipped_ = false;
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

void DrawListPainter::setBlend(SDL_BlendMode mode) {
    if (mode != blend_) {
        blend_ = mode;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
}

void DrawListPainter::flush() {
    Texture* texture = batchTexture_;
    const bool translucentQuads = batchTranslucent_;
    batchTranslucent_ = false;
    if (indices_.empty()) {
        return;
    }
    setClip(batchClip_);
    setBlend(SDL_BLENDMODE_BLEND);
    Entry* entry = texture ? entryFor(texture) : nullptr;
    SDL_Texture* sdl = entry ? entry->sdl : nullptr;
    if (sdl) {
        // Unblended, SDL copies rows as they are where it would otherwise mix every pixel.
        SDL_SetTextureBlendMode(
            sdl, entry->opaque && !translucentQuads ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    // A texture that cannot be made draws nothing rather than a solid block of its tint.
    if (!texture || sdl) {
        if (SDL_RenderGeometry(renderer_, sdl, vertices_.data(), int(vertices_.size()),
                               indices_.data(), int(indices_.size())) != 0) {
            logf("painter: drawing failed: %s", SDL_GetError());
        }
    }
    vertices_.clear();
    indices_.clear();
}

void DrawListPainter::setPictureScale(float pixelsPerUnit) {
    const float scale = pictureScaleFor(pixelsPerUnit);
    const bool grown = scale > pictureScale_;
    pictureScale_ = scale;
    if (!grown) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        Entry& entry = it->second;
        if (!entry.fromFile || entry.scale >= scale) {
            ++it;
            continue;
        }
        if (entry.sdl) {
            turned_.forget(entry.sdl);
            SDL_DestroyTexture(entry.sdl);
        }
        if (entry.prepared) {
            preparing_ = true;
            entry = makeEntry(*it->first);
            entry.prepared = true;
            preparing_ = false;
            ++it;
        } else {
            it->first->release();
            it = cache_.erase(it);
        }
    }
}

void DrawListPainter::prepare(Texture& texture) {
    preparing_ = true;
    entryFor(&texture)->prepared = true;
    preparing_ = false;
}

DrawListPainter::Entry* DrawListPainter::entryFor(Texture* texture) {
    if (auto found = cache_.find(texture); found != cache_.end()) {
        return &found->second;
    }
    texture->retain();
    return &cache_.emplace(texture, makeEntry(*texture)).first->second;
}

DrawListPainter::Entry DrawListPainter::makeEntry(const Texture& texture) {
    Entry entry;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (!pixels.empty()) {
        const std::size_t expected =
            std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
        if (pixels.size() != expected) {
            logf("painter: texture '%s' has %zu bytes of pixels for %d x %d; not drawn",
                 texture.path().c_str(), pixels.size(), texture.width(), texture.height());
            return entry;
        }
        // Pixels made for the output already (text) or for a picture of the design's size.
        const UploadedTexture uploaded =
            uploadTexture(renderer_, pixels.data(), texture.width(), texture.height(),
                          std::size_t(texture.width()) * 4, 1, outputFormat_, texture.path());
        entry.sdl = uploaded.sdl;
        entry.opaque = uploaded.opaque;
        entry.width = uploaded.width;
        entry.height = uploaded.height;
        return entry;
    }
    if (texture.path().empty()) {
        logLine("painter: a texture with neither pixels nor a file; not drawn");
        return entry;
    }
    if (!preparing_) {
        ++filesDecodedWhilePainting_;
    }
    SDL_Surface* surface = loadRgbaSurface(texture.path());
    if (!surface) {
        return entry;
    }
    SDL_LockSurface(surface);
    const UploadedTexture uploaded = uploadTexture(
        renderer_, static_cast<const std::uint8_t*>(surface->pixels), surface->w, surface->h,
        std::size_t(surface->pitch), pictureScale_, outputFormat_, texture.path());
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    entry.sdl = uploaded.sdl;
    entry.opaque = uploaded.opaque;
    entry.width = uploaded.width;
    entry.height = uploaded.height;
    entry.fromFile = true;
    entry.scale = pictureScale_;
    return entry;
}

void DrawListPainter::dropUnused(const DrawList& list) {
    std::unordered_set<const Texture*> drawn;
    if (sceneStarted_) {
        for (const DrawQuad& quad : list.items()) {
            drawn.insert(quad.texture);
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        // The cache's own reference is one of the texture's.
        const bool keep = it->second.prepared || (isTextureInUse(*it->first, 1) &&
                                                  (!sceneStarted_ || drawn.contains(it->first)));
        if (keep) {
            ++it;
            continue;
        }
        if (it->second.sdl) {
            turned_.forget(it->second.sdl);
            SDL_DestroyTexture(it->second.sdl);
        }
        it->first->release();
        it = cache_.erase(it);
    }
    sceneStarted_ = false;
    drawnSources_.clear();
    for (const DrawQuad& quad : list.items()) {
        if (auto found = cache_.find(quad.texture); found != cache_.end() && found->second.sdl) {
            drawnSources_.insert(found->second.sdl);
        }
    }
    turned_.startPaint(drawnSources_);
}

}  // namespace eng
