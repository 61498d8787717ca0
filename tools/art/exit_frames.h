// The frames of a cleared cell's exit: the tile turns a full revolution in 40 frames, as a
// slab with visible thickness, either about its vertical axis ("a") or about its horizontal
// axis ("b"). Frame 1 is the flat face, so the exit starts from the tile as it lay.
#pragma once

#include "tools/art/canvas.h"
#include "tools/art/palette.h"

namespace art {

inline constexpr int EXIT_FRAME_COUNT = 40;
// A little more than the cell box: the slab's edge shows beyond the face while it turns.
inline constexpr int EXIT_FRAME_BOX = 112;

enum ExitTurn {
    EXIT_TURN_VERTICAL_AXIS,
    EXIT_TURN_HORIZONTAL_AXIS,
};

// `face` is the colour's plain face (cellFace); `frame` runs from 1 to EXIT_FRAME_COUNT.
Canvas exitFrame(const Canvas& face, const CellColour& colour, ExitTurn turn, int frame);

}  // namespace art
