#include "engine/backend/software/draw_list_painter.h"

#include <unordered_set>

#include "engine/assets/texture.h"
#include "engine/assets/texture_use.h"
#include "engine/backend/software/image_decoding.h"
#include "engine/core/log.h"

namespace eng {

namespace {

SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

bool sameQuad(const DrawQuad& a, const DrawQuad& b) {
    if (a.texture != b.texture || !(a.color == b.color)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(a.corners[i] == b.corners[i]) || !(a.texCoords[i] == b.texCoords[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    // Without BLEND the renderer copies alpha instead of mixing: half-transparent quads would
    // punch holes.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawListPainter::~DrawListPainter() {
    for (auto& [texture, entry] : cache_) {
        if (entry.sdl) {
            SDL_DestroyTexture(entry.sdl);
        }
        texture->release();
    }
}

void DrawListPainter::paint(const DrawList& list, const AffineTransform& worldToPixel) {
    dropUnused(list);
    vertices_.clear();
    indices_.clear();
    Texture* batchTexture = nullptr;
    for (const DrawQuad& quad : list.items()) {
        if (quad.texture != batchTexture) {
            flush(batchTexture);
            batchTexture = quad.texture;
        }
        const int first = int(vertices_.size());
        const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = worldToPixel.apply(quad.corners[i]);
            vertices_.push_back({{p.x, p.y}, color, {quad.texCoords[i].x, quad.texCoords[i].y}});
        }
        // Split along the bottom-right to top-left diagonal: SDL 2.26's software renderer maps
        // the texture of one triangle of large quads wrongly when they are split the other way.
        for (int offset : {3, 2, 1, 3, 1, 0}) {
            indices_.push_back(first + offset);
        }
    }
    flush(batchTexture);
}

void DrawListPainter::flush(Texture* texture) {
    if (indices_.empty()) {
        return;
    }
    SDL_Texture* sdl = nullptr;
    // A texture that cannot be made draws nothing rather than a solid block of its tint.
    if (!texture || (sdl = sdlTextureFor(texture))) {
        if (SDL_RenderGeometry(renderer_, sdl, vertices_.data(), int(vertices_.size()),
                               indices_.data(), int(indices_.size())) != 0) {
            logf("painter: drawing failed: %s", SDL_GetError());
        }
    }
    vertices_.clear();
    indices_.clear();
}

SDL_Texture* DrawListPainter::sdlTextureFor(Texture* texture) {
    if (auto found = cache_.find(texture); found != cache_.end()) {
        return found->second.sdl;
    }
    texture->retain();
    SDL_Texture* sdl = makeSdlTexture(*texture);
    if (sdl) {
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    }
    cache_.emplace(texture, Entry{sdl});
    return sdl;
}

SDL_Texture* DrawListPainter::makeSdlTexture(const Texture& texture) {
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (!pixels.empty()) {
        const std::size_t expected =
            std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
        if (pixels.size() != expected) {
            logf("painter: texture '%s' has %zu bytes of pixels for %d x %d; not drawn",
                 texture.path().c_str(), pixels.size(), texture.width(), texture.height());
            return nullptr;
        }
        SDL_Texture* sdl =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture.width(), texture.height());
        if (!sdl || SDL_UpdateTexture(sdl, nullptr, pixels.data(), texture.width() * 4) != 0) {
            logf("painter: cannot make texture '%s': %s", texture.path().c_str(), SDL_GetError());
            if (sdl) {
                SDL_DestroyTexture(sdl);
            }
            return nullptr;
        }
        return sdl;
    }
    if (texture.path().empty()) {
        logLine("painter: a texture with neither pixels nor a file; not drawn");
        return nullptr;
    }
    SDL_Surface* surface = loadRgbaSurface(texture.path());
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* sdl = textureFromSurface(renderer_, surface);
    if (!sdl) {
        logf("painter: cannot make texture '%s': %s", texture.path().c_str(), SDL_GetError());
    }
    return sdl;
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
        const bool keep =
            isTextureInUse(*it->first, 1) && (!sceneStarted_ || drawn.contains(it->first));
        if (keep) {
            ++it;
            continue;
        }
        if (it->second.sdl) {
            SDL_DestroyTexture(it->second.sdl);
        }
        it->first->release();
        it = cache_.erase(it);
    }
    sceneStarted_ = false;
}

bool sameDrawing(const std::vector<DrawQuad>& a, const std::vector<DrawQuad>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameQuad(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace eng
