// Turned quads on SDL's software renderer, drawn from pictures turned ahead of time. SDL draws a
// turned textured quad triangle by triangle, several times slower a pixel than a copy (rotate
// mode's turning rings cost most of that screen's painting). Here each quad's picture is turned
// once into a texture of the output's format, for a few steps of a whole turn and at the size
// the output shows, and from then on copied unscaled wherever the same turn and size come
// again: the quad shows at the nearest step, at most half a step from its own angle. The quad's
// colour is mixed into its picture too, since SDL copies a texture whose colour or opacity is
// modulated with its slowest blitter, which weighs every pixel (the clear ones as well) several
// times over: a quad that pulses as it turns gets a picture for each colour it comes back with.
// A picture not drawn for a few seconds is let go, so a quad that never shows the same colour
// twice keeps only its latest ones. That is only done for a quad that turns at least half a step
// from one paint to the next where it stands, so that the step is never more than its own movement
// over a frame; a quad turning slower (a wobble, the end of an eased turn) or moving is drawn at
// its exact angle.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_set>

#include <SDL.h>

#include "engine/core/geometry.h"
#include "engine/scene/draw_list.h"

namespace eng {

class TurnedPictures {
  public:
    // Steps of a whole turn: a sixtieth, which a picture turning once a second moves from one
    // frame to the next at sixty frames a second.
    static constexpr int STEPS = 60;

    // The renderer must outlive this; `outputFormat` is the format of what it draws on.
    TurnedPictures(SDL_Renderer* renderer, std::uint32_t outputFormat);
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // Draws `quad`, whose texture is `source`, turned at its nearest step with the quad's
    // colour, cut to the quad's own pixel bounds. False, drawing nothing, when the quad is not
    // a turned rectangle (along the axes, sheared or empty), did not turn fast enough since the
    // last paint, or its picture cannot be made. The
    // renderer's target and draw blend mode are as before; its clip rectangle is not (a target
    // switch resets it): the caller sets it again before drawing on.
    bool draw(const DrawQuad& quad, const AffineTransform& worldToPixel, SDL_Texture* source);
    // Lets go of the pictures turned from `source` (an SDL texture about to be destroyed).
    void forget(SDL_Texture* source);
    // A new paint begins, of a list that draws `drawnSources`: lets go of the pictures of every
    // other source.
    void startPaint(const std::unordered_set<SDL_Texture*>& drawnSources);
    std::size_t pictureCount() const;

  private:
    // Paints after which a picture not drawn in any of them is let go, some four seconds, and
    // paints between two looks for such pictures.
    static constexpr unsigned long KEPT_PAINTS = 240;
    static constexpr unsigned long SWEEP_PAINTS = 60;

    // Of a source: its texture coordinates at the four corners, the step, the picture's size and
    // the quad's colour (R, G, B, A from the high byte down).
    using Key = std::tuple<std::array<float, 8>, int, int, int, std::uint32_t>;

    struct Picture {
        SDL_Texture* sdl = nullptr;
        // The paint that drew it last.
        unsigned long drawnIn = 0;
    };
    using Pictures = std::map<Key, Picture>;

    // A quad where it stands: its source, texture coordinates and centre pixel.
    using Track = std::tuple<SDL_Texture*, std::array<float, 8>, int, int>;

    SDL_Texture* make(Pictures& into, const Key& key, SDL_Texture* source,
                      const SDL_Vertex (&vertices)[4], int width, int height);
    static void destroy(Pictures& pictures);

    SDL_Renderer* renderer_ = nullptr;
    std::uint32_t format_ = 0;
    // By source.
    std::map<SDL_Texture*, Pictures> pictures_;
    unsigned long paints_ = 0;
    // The angles of the quads drawn in the last paint and in this one.
    std::map<Track, float> lastAngles_;
    std::map<Track, float> angles_;
};

}  // namespace eng
