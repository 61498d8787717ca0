// The big pictures: the backdrops of the loading and game screens, the board with its 8 x 8
// slots, the tray's shelf, the wordmark, the loading bar and the tutorial captions.
#pragma once

#include <string>

#include "tools/art/canvas.h"

namespace art {

inline constexpr int SCREEN_WIDTH = 984;
inline constexpr int SCREEN_HEIGHT = 1688;
// The board picture: 8 slots of the 108-unit pitch plus its rim.
inline constexpr int BOARD_SLOTS = 8;
inline constexpr int BOARD_RIM = 18;
inline constexpr int BOARD_PICTURE = BOARD_SLOTS * 108 + 2 * BOARD_RIM;

// The game screen's backdrop: night blue, with soft light and a faint pattern of tiles.
Canvas gameBackdrop();
// The loading screen's backdrop: the same night with a brighter glow where the wordmark sits.
Canvas loadingBackdrop();
// The board: a dark panel with 64 sunken slots, laid over the game screen's ground so that it is
// opaque; slot (r, c) is centred at (BOARD_RIM + 54 + 108 c, BOARD_RIM + 54 + 108 r).
Canvas boardPicture();
// The shelf under the three tray slots.
Canvas trayShelf();
// The game's name, "Tavolin", in tiles of the six colours.
Canvas wordmark();
// The loading bar: the sunken track and the fill drawn into it (the fill is cut from its left).
Canvas barTrack();
Canvas barFill();
// A caption card of the tutorial: step number badge and a line of text.
Canvas tutorialCard(int step, const std::string& text);
// The ring that turns over a tray slot while rotate mode is on.
Canvas rotateRing();
// A small tile of a colour for decorations (1 to 6), `size` across.
Canvas miniCell(int colourNumber, int size);

}  // namespace art
