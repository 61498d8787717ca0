// Draws a draw list with an SDL renderer: a window's, or a software renderer on a surface. Each
// engine texture becomes one SDL texture, made on first use from the texture's decoded pixels,
// or else from its image file. An SDL texture holds the whole image in memory, so it is kept
// only while the engine texture is in use beyond the asset caches (see texture_use.h) and, once
// a new scene runs, only if that scene draws it.
#pragma once

#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

class DrawListPainter {
  public:
    // The renderer must outlive the painter.
    explicit DrawListPainter(SDL_Renderer* renderer);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Draws the quads in order over what the renderer holds, mapping world coordinates to the
    // renderer's pixels with `worldToPixel`. Quads in a row with the same texture go out as one
    // batch.
    void paint(const DrawList& list, const AffineTransform& worldToPixel);
    // A new scene runs: the next paint lets go of the SDL textures its list does not draw. The
    // scene below a pushed one keeps its nodes, but its pictures need not stay ready; they are
    // made again from their files if that scene comes back.
    void startScene() { sceneStarted_ = true; }

    // Textures the painter holds an SDL texture for (failed ones included).
    std::size_t cachedTextureCount() const { return cache_.size(); }

  private:
    // An engine texture is retained while cached, so its address cannot be reused by a new
    // texture; `sdl` is null when the texture could not be made (logged once).
    struct Entry {
        SDL_Texture* sdl = nullptr;
    };

    SDL_Texture* sdlTextureFor(Texture* texture);
    SDL_Texture* makeSdlTexture(const Texture& texture);
    // Lets go of the textures that are no longer in use and, after startScene, of those `list`
    // does not draw.
    void dropUnused(const DrawList& list);
    void flush(Texture* texture);

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<Texture*, Entry> cache_;
    bool sceneStarted_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Whether two draw lists would paint the same picture: the same quads in the same order.
bool sameDrawing(const std::vector<DrawQuad>& a, const std::vector<DrawQuad>& b);

}  // namespace eng
