// The exact game-over test: every piece left in the tray fits nowhere as it stands. It greys the
// stuck pieces on the way, and tells when one stuck piece beside fitting ones might be saved by a
// turn; whether the player is offered one is the rotation help's decision, not this test's.
#pragma once

class Board;
class Round;
class Tray;

class GameOverCheck {
  public:
    // What one run of the test found among the tray's pieces.
    struct Verdict {
        int present = 0;
        int fitting = 0;

        // No piece left fits; an empty tray is about to be dealt anew and never ends the round.
        bool endsRound() const { return present > 0 && fitting == 0; }
        // One piece is stuck while another still fits.
        bool oneStuck() const { return present - fitting == 1 && present >= 2 && fitting >= 1; }
    };

    GameOverCheck(Tray& tray, const Board& board, const Round& round)
        : tray_(tray), board_(board), round_(round) {}

    // Greys every piece that fits nowhere and counts. The tutorial's steps and a finished round
    // take no test: their verdict is an empty tray's.
    Verdict run();
    // The placements that quarter turns of the grey pieces would open, summed over the turns and
    // the board's cells. Each piece is turned four times, so it ends in the shape it had.
    int placementsOpenedByTurning() const;

  private:
    Tray& tray_;
    const Board& board_;
    const Round& round_;
};
