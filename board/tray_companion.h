// The two hidden companions every tray piece keeps on the board: its landing preview
// (BLOCK_STATE_TIP) and the idle hint's outline (BLOCK_STATE_FRAME). Both are made when a piece
// is seated, and again whenever the piece changes shape, so that they always show its shape.
#pragma once

#include "pieces/block_state.h"

class Block;
class Tray;

// A hidden, translucent copy of a shape in a colour, waiting above tray slot `slot`; the caller
// adds it to gameRoot.
Block* makeTrayCompanion(const Tray& tray, int slot, int shapeId, int colorNumber,
                         BLOCK_STATE state);
