// The round that survives closing the app: the tray's shapes and the board's cells go to the
// saved round's file, the score and the best score to the key-value store, and a restore puts
// back whatever of them it can trust.
#pragma once

#include <string>

class Board;
class Scoring;
class Tray;
class TrayDealer;

namespace eng {
class Node;
}  // namespace eng

class RoundSnapshot {
  public:
    RoundSnapshot(Board& board, const Tray& tray, Scoring& scoring, TrayDealer& dealer)
        : board_(board), tray_(tray), scoring_(scoring), dealer_(dealer) {}

    // False when the round did not reach the disk; it is then kept and retried, and the store's
    // score waits for it.
    bool save() const;
    // Puts back the saved round at `path`: the scores, the board's cells and the tray's shapes
    // in `layer`, dealing a new tray when none of its pieces came back. False, changing nothing,
    // when there is no file at `path` or it cannot be read.
    bool restore(const std::string& path, eng::Node* layer);
    // A board cell as a restore places it in `layer`: resting on its centre, raised by 8 units.
    // False, with a log line, outside the board or the colours, or on a taken cell.
    bool placeCell(int colorNumber, int row, int column, eng::Node* layer);

  private:
    Board& board_;
    const Tray& tray_;
    Scoring& scoring_;
    TrayDealer& dealer_;
};
