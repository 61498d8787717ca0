// The board picture, with its 8 × 8 sunken slots, drawn as one piece per slot. The desktop's
// software renderer repaints a changed area by drawing every picture that reaches into it whole
// (a clipped copy would sample other texels), so one picture the size of the board made a
// blinking cell or a passing hand cost a repaint of the whole board; a piece per slot costs the
// few pieces around the change. One node draws all the pieces, so the tree is no larger than with
// the whole picture.
#pragma once

namespace eng {
class Node;
}

// Cuts the sprite `picture` (the board picture, its slots `cellSize` apart and centred on it,
// `cellsPerSide` of them) into one quad per slot, each reaching halfway into the gaps around its
// slot and the outer ones to the picture's edge, laid exactly over the whole and drawn by one
// child of the sprite. A node that is
// not a sprite with a frame is left as it is, with a log line.
void cutBoardPicture(eng::Node* picture, int cellsPerSide, float cellSize);
