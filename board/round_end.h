// The close of a round on the board: a round that ended on the best score kept as the record, the
// losing sound, and the board greying cell by cell while the tray and its previews are hidden.
#pragma once

class Board;
class Round;
class Scoring;
class Tray;

// Ends the round. The results are the screen's to show, once the board has greyed.
void closeRound(const Board& board, const Tray& tray, Scoring& scoring, Round& round);
