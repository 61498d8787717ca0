// Clearing lines after a placement: every full row and column is marked on the unchanged board,
// then its cells leave the board together, each at a random moment, with the combo's sound.
#pragma once

class Board;
class UBlock;

// Marks every cell of a full row or a full column; a cell where both cross is marked once.
void markFullLines(Board& board);
// Takes every marked cell off the board and, when there were any, plays the clear at the combo's
// sound index with a vibration. Returns how many cells left.
int clearMarkedLines(Board& board, int comboSoundIndex);
// Takes the cell off the board where it is the one stored at its row and column, and starts its
// exit after a random delay.
void eliminateCell(Board& board, UBlock* cell);
