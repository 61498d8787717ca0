// The line preview: while a piece hovers where it can be dropped, the cells already lying in the
// lines it would complete take its colour; everywhere else cells show their own colour.
#pragma once

#include "board/map_pos.h"

class Block;
class Board;

// Shows the lines the piece would complete with its anchor over `anchor`.
void showLinePreview(Board& board, const Block& piece, MapPos anchor);
// Every board cell back to its own colour and BLOCK_STATE_NORMAL.
void clearLinePreview(const Board& board);
