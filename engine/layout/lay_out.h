// "Lay it out": fits a tree built from a layout file to a new size, such as the visible size of
// the screen, by the edge rules its nodes were given (resources/README.md, "Layouts").
#pragma once

#include "engine/core/geometry.h"

namespace eng {

class Node;

// Gives `root` the content size `size`, then places every node below it that has an edge rule
// within its parent's content size, parents before children. Nodes without a rule keep their
// position and size; a null root does nothing.
void layOut(Node* root, Size size);

}  // namespace eng
