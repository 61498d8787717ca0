// Draws a draw list with an SDL renderer: a window's, or a software renderer on a surface. Each
// engine texture becomes one SDL texture, made on first use from the texture's decoded pixels,
// or else from its image file, which is shrunk to the picture scale the output shows (see
// picture_scale.h); it is made in the output's pixel format, and drawn unblended where it has
// no translucent texel and its quads no opacity. An SDL texture holds the image in memory, so it is
// kept only while the engine texture is in use beyond the asset caches (see texture_use.h) and,
// once a new scene runs, only if that scene draws it; a texture prepared ahead of its first draw
// (see texture_preparation.h) is kept for good.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "engine/backend/software/pixel_area.h"
#include "engine/backend/software/turned_pictures.h"
#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

class DrawListPainter {
  public:
    // The renderer must outlive the painter; `outputFormat` is the pixel format it draws on.
    DrawListPainter(SDL_Renderer* renderer, std::uint32_t outputFormat);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Paints the picture of `list` over black inside `area`, rectangles within the renderer's
    // clip rectangle, mapping world coordinates to the renderer's pixels with `worldToPixel`.
    // Solid rectangles are filled inside `area` only, the opaque ones without blending, and
    // what an opaque one covers whole is neither cleared nor drawn below it. On SDL's software
    // renderer a textured or turned quad that reaches into `area` is drawn whole within the
    // clip rectangle, since it samples a cut-off scaled texture at other texels than the whole
    // one: the pixels outside `area` are then left undefined (see clipsExactly). Quads in a
    // row with the same texture go out as one batch.
    void paint(const DrawList& list, const AffineTransform& worldToPixel, const PixelArea& area);
    // The whole picture: the renderer's clip rectangle, or all of its output.
    void paint(const DrawList& list, const AffineTransform& worldToPixel);
    // A new scene runs: the next paint lets go of the SDL textures its list does not draw. The
    // scene below a pushed one keeps its nodes, but its pictures need not stay ready; they are
    // made again from their files if that scene comes back.
    void startScene() { sceneStarted_ = true; }

    // The output's pixels per design unit, at which image files are made into textures (their
    // art has a texel a unit). When it grows, the textures made from files at a smaller scale
    // are made again: the prepared ones at once, the others on their next draw.
    void setPictureScale(float pixelsPerUnit);
    float pictureScale() const { return pictureScale_; }

    // Makes the SDL texture of `texture` now, decoding its file if it has no pixels, and keeps
    // it for as long as the painter lives, whatever the scenes draw.
    void prepare(Texture& texture);

    // On by default: turned quads on SDL's software renderer are drawn from pictures turned
    // ahead. Off, SDL draws them triangle by triangle at their exact angle, for comparison.
    void setTurnsAhead(bool on) { turnsAhead_ = on; }

    // Whether every quad can be cut to the area and still show the same pixels inside it, as
    // with OpenGL; SDL's software renderer cannot.
    bool clipsExactly() const { return clipsExactly_; }

    // Textures the painter holds an SDL texture for (failed ones included).
    std::size_t cachedTextureCount() const { return cache_.size(); }
    // Pictures of turned quads turned ahead and kept (see turned_pictures.h).
    std::size_t turnedPictureCount() const { return turned_.pictureCount(); }
    // Image files decoded on a texture's first draw rather than prepared ahead of it.
    std::size_t filesDecodedWhilePainting() const { return filesDecodedWhilePainting_; }

  private:
    // An engine texture is retained while cached, so its address cannot be reused by a new
    // texture; `sdl` is null when the texture could not be made (logged once).
    struct Entry {
        SDL_Texture* sdl = nullptr;
        bool prepared = false;
        bool opaque = false;
        // The picture scale it was made at, for one made from its file.
        bool fromFile = false;
        float scale = 1;
        // Its size in texels.
        int width = 0;
        int height = 0;
    };

    Entry* entryFor(Texture* texture);
    Entry makeEntry(const Texture& texture);
    // Lets go of the textures that are no longer in use and, after startScene, of those `list`
    // does not draw.
    void dropUnused(const DrawList& list);
    static constexpr std::size_t EVERY_RECT = std::size_t(-1);
    // Draws the quads from `from` on that show in the area's rectangle `onlyRect`, cut to it,
    // or in any rectangle (EVERY_RECT; textured ones whole).
    void drawQuads(const std::vector<DrawQuad>& quads, const AffineTransform& worldToPixel,
                   std::size_t from, std::size_t onlyRect);
    void flush();
    // Draws a turned textured quad from a picture turned ahead (see turned_pictures.h); false
    // when it is left to the batch.
    bool drawTurned(const DrawQuad& quad, const AffineTransform& worldToPixel);
    // Whether quad `index` of the list being painted shows in some rectangle of the area.
    bool showsInArea(std::size_t index, const SDL_Rect& bounds) const;
    void setClip(const SDL_Rect* clip);
    void setBlend(SDL_BlendMode mode);

    SDL_Renderer* renderer_ = nullptr;
    std::uint32_t outputFormat_ = 0;
    float pictureScale_ = 1;
    std::unordered_map<Texture*, Entry> cache_;
    bool sceneStarted_ = false;
    bool preparing_ = false;
    std::size_t filesDecodedWhilePainting_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // For the paint under way: the area's rectangles and, for each, the first quad that shows
    // in it.
    std::vector<SDL_Rect> rects_;
    std::vector<std::size_t> firstShown_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    // The clip rectangle the caller set, within which whole quads are drawn.
    SDL_Rect outerClip_{};
    bool outerClipped_ = false;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    // Where the batches of the quads being drawn are cut, the texture of the batch being
    // gathered and whether one of its quads is translucent.
    const SDL_Rect* batchClip_ = nullptr;
    Texture* batchTexture_ = nullptr;
    bool batchTranslucent_ = false;
    TurnedPictures turned_;
    // The SDL textures of the list being painted that the painter holds already.
    std::unordered_set<SDL_Texture*> drawnSources_;
    bool turnsAhead_ = true;
    bool clipsExactly_ = false;
};

}  // namespace eng
