// The game screen's parts, open for change: a test arranges a state (a score, a locked board, a
// piece in the tray) through the parts' own setters here, while play reaches the screen only
// through its entry points and reads the parts through its const accessors.
#pragma once

#include "shell/game_scene.h"

class SceneParts {
  public:
    explicit SceneParts(GameScene& scene) : scene_(scene) {}

    Board& board() const { return scene_.board_; }
    Scoring& scoring() const { return scene_.scoring_; }
    Round& round() const { return scene_.round_; }
    Tray& tray() const { return scene_.tray_; }
    IdleHint& idleHint() const { return scene_.idleHint_; }
    HeldPiece& heldPiece() const { return scene_.heldPiece_; }
    Coins& coins() const { return scene_.coins_; }
    RotateMode& rotateMode() const { return scene_.rotateMode_; }
    NameCheckPopup& namePopup() const { return scene_.namePopup_; }

  private:
    GameScene& scene_;
};
