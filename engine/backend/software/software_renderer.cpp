/*
 * Paints a draw list once onto a memory surface and writes that surface as a PNG. The surface
 * belongs to the function and outlives the renderer, which outlives the painter, so they are
 * released in the reverse order of their making.
 */
#include "engine/backend/software/software_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/software/draw_list_painter.h"
#include "engine/core/log.h"

namespace eng {

AffineTransform worldToPicture(Size visible, int pixelWidth, int pixelHeight) {
    // World y points up and picture rows count down, hence the negative scale and the shift by the
    // height: 960 x 640 units in 480 x 320 pixels send (0, 0) to (0, 320) and (960, 640) to (480,
    // 0).
    const float sx = float(pixelWidth) / visible.width;
    const float sy = float(pixelHeight) / visible.height;
    return {sx, 0, 0, -sy, 0, float(pixelHeight)};
}

bool renderDrawListToPng(const DrawList& list, Size visible, int pixelWidth, int pixelHeight,
                         const std::string& path) {
    // Written as a negated comparison so that a NaN size is refused as well, before anything
    // divides by it.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(visible.width > 0) || !(visible.height > 0)) {
        logf("shot: cannot picture %g x %g units in %d x %d pixels", double(visible.width),
             double(visible.height), pixelWidth, pixelHeight);
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logf("shot: no surface of %d x %d: %s", pixelWidth, pixelHeight, SDL_GetError());
        return false;
    }
    bool saved = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The painter's textures belong to the renderer and must go before it.
            DrawListPainter painter(renderer, SDL_PIXELFORMAT_RGBA32);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            painter.paint(list, worldToPicture(visible, pixelWidth, pixelHeight));
            // Presenting carries out the drawing still queued, so the surface is complete before
            // it is saved.
            SDL_RenderPresent(renderer);
        }
        SDL_DestroyRenderer(renderer);
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
        if (!saved) {
            logf("shot: cannot write '%s': %s", path.c_str(), IMG_GetError());
        }
    } else {
        logf("shot: no software renderer: %s", SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace eng
