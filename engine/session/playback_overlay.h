// The line a watched recording shows over the game, in the visible world's top-left corner: a
// text on a dark band, drawn after the game's own quads so that nothing covers it.
#pragma once

#include <string>

#include "engine/scene/draw_list.h"
#include "engine/scene/view.h"

namespace eng {

class TextLabel;

class PlaybackOverlay {
  public:
    PlaybackOverlay();
    ~PlaybackOverlay();
    PlaybackOverlay(const PlaybackOverlay&) = delete;
    PlaybackOverlay& operator=(const PlaybackOverlay&) = delete;

    // The frame's quads with the overlay showing `text` on top; valid until the next call.
    const DrawList& over(const DrawList& frame, const View& view, const std::string& text);

  private:
    TextLabel* label_ = nullptr;
    DrawList combined_;
};

}  // namespace eng
