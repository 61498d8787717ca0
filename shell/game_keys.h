// The game screen's keys: while one of its popups is open the popup takes them, otherwise they
// play the board.
#pragma once

#include "engine/input/key.h"
#include "shell/keyboard_play.h"
#include "shell/popup_focus.h"

class GameScene;

class GameKeys {
  public:
    bool onKey(GameScene& scene, eng::Key key);
    const KeyboardPlay& play() const { return play_; }
    // The game rebuilt the held piece `old` as `fresh` where it stood.
    void pieceReplaced(Block* old, Block* fresh) { play_.pieceReplaced(old, fresh); }
    // The game took the held piece from its touch (a slot emptied, a new round).
    void pieceTaken(const GameScene& scene) { play_.pieceTaken(scene); }

  private:
    PopupFocus popup_;
    KeyboardPlay play_;
};
