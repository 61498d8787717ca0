// Draws the director's draw list with WebGL: one vertex buffer filled once a frame, one shader
// that multiplies a texture by the vertex colour, and a GL texture per engine texture, made on
// first use (from the texture's pixels, or else decoded from its image file and shrunk to the
// scale the canvas shows it) and kept while anyone else still holds the engine texture. Solid
// quads draw with a white texel.
//
// The canvas keeps its picture between frames, so a paint redraws only the pixels the new list
// can paint differently from the one painted before (changed_area.h), with the quads that reach
// them: a blinking cell costs its own few pixels, not the whole phone screen.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"
#include "engine/scene/view.h"

namespace eng {

class WebGlRenderer {
  public:
    WebGlRenderer() = default;
    // The WebGL context must still be current.
    ~WebGlRenderer();
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // Makes the shader and buffers in the current context; false, with a log line, on failure.
    bool init();
    // Draws the list in order over black, mapped onto the frame by the view: the whole canvas on
    // the first paint and after the view or the context changed, else the changed part only.
    void paint(const DrawList& list, const View& view);
    // Whether the canvas shows the list as painted last, quad for quad.
    bool shows(const DrawList& list) const { return showing_ && list.items() == shown_; }
    // The canvas was made blank: the next paint paints it whole.
    void forgetShown() { showing_ = false; }
    // Uploads `texture` now rather than on its first draw (see texture_preparation.h).
    void prepare(Texture& texture) { textureFor(&texture); }
    // The canvas's pixels per design unit, at which image files are uploaded, shrunk (see
    // picture_scale.h). When it grows, those uploaded at a smaller scale are uploaded again.
    void setPictureScale(float pixelsPerUnit);
    // Whether the last paint drew any of the canvas's leftmost column, which the page's margins
    // take their colours from.
    bool paintedLeftEdge() const { return paintedLeftEdge_; }
    // After the browser took the context away (a phone short of memory): every GL object is
    // gone with it, so nothing is deleted; init() in the restored context starts again.
    void forgetLostContext();

  private:
    struct Vertex {
        float x = 0;
        float y = 0;
        float u = 0;
        float v = 0;
        std::uint8_t rgba[4] = {};
    };
    // A rectangle of frame pixels, y downwards.
    struct PixelArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // One run of quads with the same texture, as a range of quads in the frame's buffer.
    struct Batch {
        GLuint texture = 0;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
    };
    // The engine texture is retained while cached, so its address cannot be reused by a new
    // one; `id` is 0 when it could not be made (logged once) and its quads are skipped.
    struct Entry {
        GLuint id = 0;
        // The picture scale it was uploaded at, for one decoded from its file.
        bool fromFile = false;
        float scale = 1;
    };

    // The frame pixels to paint again, which may be none; the whole frame when the mapping changed.
    std::vector<PixelArea> areasToPaint(const std::vector<DrawQuad>& quads,
                                        const AffineTransform& worldToFrame, Size frame) const;
    // Adds the vertices and batches of the quads that reach the area.
    void addArea(const PixelArea& area, const std::vector<DrawQuad>& quads,
                 const AffineTransform& worldToFrame, const AffineTransform& worldToClip);
    void uploadVertices();
    void draw(const Batch& batch);
    void bind(GLuint texture);
    GLuint textureFor(Texture* texture);
    Entry upload(const Texture& texture);
    // Lets go of the textures that only the cache still holds.
    void dropUnused();

    GLuint program_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    GLint positionAttribute_ = -1;
    GLint texCoordAttribute_ = -1;
    GLint colorAttribute_ = -1;
    std::unordered_map<Texture*, Entry> cache_;
    float pictureScale_ = 1;
    // What this paint left bound, so that a batch like the one before costs no call: the
    // texture (0 when unknown) and the chunk of the buffer the attributes point into; and the
    // viewport, set again only when the frame's size changes.
    GLuint boundTexture_ = 0;
    Size viewport_;
    static constexpr std::size_t NO_CHUNK = ~std::size_t(0);
    std::size_t chunkPointedAt_ = NO_CHUNK;
    GLsizeiptr vertexCapacity_ = 0;
    // This paint's quads, each area's after the one before it: `areaBatches_[i]` is the end of
    // area i's batches.
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::size_t> areaBatches_;
    bool paintedLeftEdge_ = false;
    // What the canvas shows: the list last painted, and how it was mapped onto the frame. The
    // cache holds every texture of that list that reached the canvas, so no new texture can take
    // one of their addresses; a quad whose texture it does not hold lay off the canvas, where a
    // new texture at the same address would show nothing either.
    std::vector<DrawQuad> shown_;
    AffineTransform shownWorldToFrame_;
    Size shownFrame_;
    bool showing_ = false;
};

}  // namespace eng
