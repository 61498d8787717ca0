// Playing the board from the keyboard. Every key becomes what a finger would do, as a touch of
// its own through the touch dispatcher: a number key (or Tab) puts a finger on that tray piece,
// which lifts as it would for a finger, and carries it over the board to the cell where the idle
// hint would put it (or the board's centre); arrow keys move the finger one cell; Enter or Space
// lifts the finger where it is, which drops the piece or sends it home; Escape first moves the
// finger back over the piece's slot. In rotate mode a number key taps its piece, which turns it.
// R and P tap the rotate and pause buttons. A frame marks the carried piece.
#pragma once

#include "board/map_pos.h"
#include "engine/core/geometry.h"
#include "engine/input/key.h"

class Block;
class FocusMark;
class GameScene;

class KeyboardPlay {
  public:
    KeyboardPlay() = default;
    ~KeyboardPlay();
    KeyboardPlay(const KeyboardPlay&) = delete;
    KeyboardPlay& operator=(const KeyboardPlay&) = delete;

    // False for a key that did nothing.
    bool onKey(GameScene& scene, eng::Key key);
    // The tray slot of the piece the keys carry, or -1.
    int carriedSlot(const GameScene& scene) const;
    // The game rebuilt the held piece `old` as `fresh` (rotate mode's cancel puts the saved shape
    // back under the touch): if the keys carry `old`, they carry on with `fresh`.
    void pieceReplaced(Block* old, Block* fresh);
    // The game took the held piece from its touch: if it was the keys', their touch goes too,
    // or it would stay held with nothing to end it.
    void pieceTaken(const GameScene& scene);

  private:
    bool pickUp(GameScene& scene, int slot);
    bool pickUpNext(GameScene& scene, int step);
    bool tapSlot(GameScene& scene, int slot);
    bool moveBy(GameScene& scene, int rows, int columns);
    void moveAnchorTo(GameScene& scene, MapPos cell);
    // The finger comes up where it is.
    void putDown();
    // The finger moves the piece back over its slot, off the board, and comes up there.
    void sendHome();
    bool tapButton(GameScene& scene, const char* name);
    // Whether the piece the keys took is still held by their finger, not dropped, replaced or
    // gone with its round.
    bool stillCarried(const GameScene& scene) const;
    void forgetStale(const GameScene& scene);
    void forget();
    void markCarried();

    // Retained while carried, so that a piece taken away by the game is told apart from a new
    // one.
    Block* piece_ = nullptr;
    int slot_ = -1;
    int lastSlot_ = -1;
    eng::Vec2 finger_;
    MapPos cell_;
    FocusMark* marker_ = nullptr;
};
