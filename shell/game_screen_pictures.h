// The pictures the game screen, its popups and its effects draw, made ready to draw before the
// screen's first frame, so that nothing is decoded in play: the first clear's exit animations,
// the first popup and the first record would otherwise each freeze a frame. The loading scene
// prepares each picture as soon as one of its steps has loaded it; the game screen's set-up
// prepares the rest, and all of them where no loading scene ran before it.
#pragma once

namespace game_screen_pictures {

// Prepares those of the pictures that the texture cache holds already.
void prepareLoaded();
// Prepares every one of them, loading those not loaded yet.
void prepareAll();

}  // namespace game_screen_pictures
