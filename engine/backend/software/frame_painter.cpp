/*
 * Repaints only what differs from the draw list painted before. A paint fits its targets to the
 * output, gathers the changed rectangles, or the whole frame when wholeDue_ is set, draws them,
 * then records the list, mapping and frame for the next comparison. Pixels go from scratch_ to
 * picture_ to the output, and a target that is null drops its step from that path. wholeDue_ is
 * cleared only at the end of a paint that drew, so an early return leaves it pending.
 */
#include "engine/backend/software/frame_painter.h"

#include "engine/core/log.h"
#include "engine/scene/changed_area.h"

namespace eng {

namespace {

bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, std::uint32_t pixelFormat,
                           bool outputKeepsPixels)
    : renderer_(renderer),
      pixelFormat_(pixelFormat),
      outputKeepsPixels_(outputKeepsPixels),
      painter_(renderer, pixelFormat) {}

FramePainter::~FramePainter() {
    dropTargets();
}

void FramePainter::clearBars() {
    // The bars beside a frame that does not fill the output.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Clearing fitted_ makes the next fitTargets start over, also after it failed halfway through the
// pair.
void FramePainter::dropTargets() {
    fitted_ = false;
    for (SDL_Texture** target : {&scratch_, &picture_}) {
        if (*target) {
            SDL_DestroyTexture(*target);
            *target = nullptr;
        }
    }
}

bool FramePainter::fitTargets() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    if (fitted_ && width == width_ && height == height_) {
        return true;
    }
    dropTargets();
    for (SDL_Texture** target : {&scratch_, &picture_}) {
        // With both targets skipped the quads go straight to the output, and fitted_ still records
        // its size.
        if ((target == &scratch_ && painter_.clipsExactly()) ||
            (target == &picture_ && outputKeepsPixels_)) {
            continue;
        }
        *target =
            SDL_CreateTexture(renderer_, pixelFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!*target) {
            logf("painter: no picture of %d x %d pixels to paint into: %s", width, height,
                 SDL_GetError());
            dropTargets();
            return false;
        }
        // Copied pixel for pixel, never mixed.
        SDL_SetTextureBlendMode(*target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(*target, SDL_ScaleModeNearest);
    }
    width_ = width;
    height_ = height;
    fitted_ = true;
    // New targets hold no picture to build on: going from 800 x 600 to 1024 x 768 pixels, a
    // partial repaint would leave the rest undefined.
    wholeDue_ = true;
    return true;
}

bool FramePainter::paint(const DrawList& list, const AffineTransform& worldToPixel,
                         const SDL_Rect& frameArea) {
    if (!fitTargets()) {
        return false;
    }
    const SDL_Rect output{0, 0, width_, height_};
    SDL_Rect frame;
    if (!SDL_IntersectRect(&frameArea, &output, &frame)) {
        return false;
    }
    // The list comparison below works in world coordinates, so a new mapping or frame under an
    // unchanged list would pass for no change.
    if (!sameTransform(worldToPixel, shownTransform_) || !SDL_RectEquals(&frame, &shownFrame_)) {
        wholeDue_ = true;
    }
    PixelArea area;
    if (wholeDue_) {
        area.add(frame, frame);
    } else {
        // Mapped areas can overlap by their margins; the pixel area joins those again.
        for (const Rect& changed : changedAreas(shown_, list.items())) {
            area.add(pixelBounds(changed, worldToPixel), frame);
        }
        // The changes lie outside the frame, or there are none; shown_ stays as it was, still true
        // to the visible pixels.
        if (area.isEmpty()) {
            return false;
        }
    }

    // A painter that cuts every quad exactly paints straight into the picture.
    SDL_SetRenderTarget(renderer_, scratch_ ? scratch_ : picture_);
    // With a scratch target the bars are cleared later, on the picture, since only the area's
    // rectangles are copied over from scratch_.
    if (wholeDue_ && !scratch_) {
        clearBars();
    }
    SDL_RenderSetClipRect(renderer_, &frame);
    painter_.paint(list, worldToPixel, area);
    SDL_RenderSetClipRect(renderer_, nullptr);

    if (scratch_) {
        // Null is the output.
        SDL_SetRenderTarget(renderer_, picture_);
        if (wholeDue_) {
            clearBars();
        }
        for (const SDL_Rect& rect : area.rects()) {
            SDL_RenderCopy(renderer_, scratch_, &rect, &rect);
        }
    }
    if (picture_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    }

    shown_ = list.items();
    shownTransform_ = worldToPixel;
    shownFrame_ = frame;
    // The bars were cleared too: a frame 800 pixels wide in an output of 1000 reports all 1000
    // columns.
    if (wholeDue_) {
        area = PixelArea();
        area.add(output, output);
    }
    wholeDue_ = false;
    lastArea_ = std::move(area);
    return true;
}

}  // namespace eng
