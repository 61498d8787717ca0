// The one palette of the game's art. Cell colours are numbered 1 to 6 as the game numbers
// them; each differs from the others in lightness as well as hue and carries its own mark, so
// that the colours stay apart for players who see hue poorly or not at all.
#pragma once

#include <array>

#include "tools/art/colour.h"

namespace art {

enum CellMark {
    CELL_MARK_DOTS,
    CELL_MARK_RING,
    CELL_MARK_DIAMOND,
    CELL_MARK_CROSS,
    CELL_MARK_BAR,
    CELL_MARK_STAR,
};

struct CellColour {
    int number = 0;
    Rgb base;
    CellMark mark = CELL_MARK_DOTS;
};

// Ordered by number; lightness (L*) noted for each.
constexpr std::array<CellColour, 6> CELL_COLOURS{{
    {1, rgbFromHex(0xDD3B3B), CELL_MARK_DOTS},     // red, L* 50
    {2, rgbFromHex(0xFFAE2E), CELL_MARK_RING},     // orange, L* 77
    {3, rgbFromHex(0xF8D940), CELL_MARK_DIAMOND},  // yellow, L* 87
    {4, rgbFromHex(0x3FBE60), CELL_MARK_CROSS},    // green, L* 69
    {5, rgbFromHex(0x3C8FEE), CELL_MARK_BAR},      // blue, L* 59
    {6, rgbFromHex(0x7440C4), CELL_MARK_STAR},     // violet, L* 40
}};

// The calm night-blue of the screen behind the board, from the top to the bottom.
constexpr Rgb BACKDROP_TOP = rgbFromHex(0x2B3A78);
constexpr Rgb BACKDROP_BOTTOM = rgbFromHex(0x161C45);
// The flat colour the game screen's layout fills its background with, under the board.
constexpr Rgb GAME_GROUND = rgbFromHex(0x222840);
// The board's panel and its empty slots.
constexpr Rgb BOARD_PANEL = rgbFromHex(0x121838);
constexpr Rgb BOARD_SLOT = rgbFromHex(0x28335F);
// Popups: a warm paper panel with night-blue ink.
constexpr Rgb PANEL_LIGHT = rgbFromHex(0xFFF9EE);
constexpr Rgb PANEL_SHADE = rgbFromHex(0xEFE2CC);
constexpr Rgb INK = rgbFromHex(0x2A3263);
constexpr Rgb INK_SOFT = rgbFromHex(0x7A80A8);
// Accents.
constexpr Rgb GOLD = rgbFromHex(0xFFC93C);
constexpr Rgb GOLD_DEEP = rgbFromHex(0xE0861C);
constexpr Rgb GREEN = rgbFromHex(0x3CC36E);
constexpr Rgb BLUE = rgbFromHex(0x4A8FF0);
constexpr Rgb CORAL = rgbFromHex(0xF2664A);
constexpr Rgb GREY = rgbFromHex(0xA9AFC4);

}  // namespace art
