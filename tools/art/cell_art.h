// The cell: a rounded glossy tile with a bevel, a highlight and its colour's own mark, drawn in
// a 108-unit box (the board's cell pitch) with a small margin so that neighbours show a gap.
// Also the outline and landing-preview faces and the two shadows.
#pragma once

#include "tools/art/canvas.h"
#include "tools/art/palette.h"

namespace art {

inline constexpr int CELL_BOX = 108;
// The tile's body within the box: a 3-unit margin all round.
inline constexpr double CELL_BODY_INSET = 3;
inline constexpr double CELL_BODY_RADIUS = 20;

// The plain face (board and held pieces), or the raised one of pieces waiting in the tray.
Canvas cellFace(const CellColour& colour, bool raised);
// Draws the face into the current user space of `cr`, in the 108-unit box at the origin;
// decorations that letter a tile leave its mark out.
void drawCellFace(cairo_t* cr, const CellColour& colour, bool raised, bool withMark = true);
// The colour's mark centred on (cx, cy); `unit` scales the 108-box sizes.
void drawCellMark(cairo_t* cr, CellMark mark, double cx, double cy, double unit, Rgb fill,
                  double alpha);
// The white outline shown by the hint and the tutorial's target ("any colour").
Canvas cellOutline();
// The pale silhouette of the landing preview ("any colour").
Canvas cellTip();
// The drop shadow under a cell, drawn at twice its size by the game.
Canvas cellShadow();
// The round shadow left below a cell as it falls off the board.
Canvas cellFallShadow();

}  // namespace art
