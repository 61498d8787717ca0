// Paints the frames of a window, or of an offscreen renderer, into a picture that keeps its
// pixels between frames, and repaints only where the draw list changed since the frame painted
// last: a frame the same as the last one paints nothing. SDL does not promise that a window
// keeps what it showed, so the picture is a target texture, copied whole to the renderer's
// output after each change; only an output that is known to keep its pixels (SDL's software
// renderer on a window surface that nothing but SDL_UpdateWindowSurfaceRects shows, or on a
// surface of its own) is the picture itself, and gets only the changed area.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/backend/software/draw_list_painter.h"
#include "engine/backend/software/pixel_area.h"
#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

class FramePainter {
  public:
    // The renderer must outlive the painter and draw to target textures. `pixelFormat` is the
    // format of the renderer's output: the picture mixes its colours in the same format, so it
    // shows the same pixels as painting on the output itself.
    FramePainter(SDL_Renderer* renderer, std::uint32_t pixelFormat, bool outputKeepsPixels);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Brings the picture up to `list`, drawn inside `frameArea` of the output's pixels with
    // black around it, and copies it to the renderer's output, ready to present (see
    // lastArea). False when the list is the one painted last: nothing was drawn.
    bool paint(const DrawList& list, const AffineTransform& worldToPixel,
               const SDL_Rect& frameArea);
    // The next paint repaints the whole picture (the window was resized or uncovered).
    void repaintWhole() { wholeDue_ = true; }

    DrawListPainter& quads() { return painter_; }
    // The output's pixels the last paint that drew changed: all of them after a whole repaint.
    const PixelArea& lastArea() const { return lastArea_; }

  private:
    // Makes the two targets at the output's size; false, with a log line, when it cannot.
    bool fitTargets();
    void dropTargets();
    void clearBars();

    SDL_Renderer* renderer_ = nullptr;
    std::uint32_t pixelFormat_ = 0;
    bool outputKeepsPixels_ = false;
    DrawListPainter painter_;
    // Where the changed area is painted when the painter cannot cut every quad exactly: the
    // pixels around it are left undefined (see DrawListPainter::paint).
    SDL_Texture* scratch_ = nullptr;
    // The picture as painted last, exact everywhere; null where the output is the picture.
    SDL_Texture* picture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool fitted_ = false;
    std::vector<DrawQuad> shown_;
    AffineTransform shownTransform_;
    SDL_Rect shownFrame_{0, 0, 0, 0};
    bool wholeDue_ = true;
    PixelArea lastArea_;
};

}  // namespace eng
