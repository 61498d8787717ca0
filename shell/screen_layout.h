// The game screen's main layout: its root in the scene, the game root that holds the board and
// the tray, the board's centre marker and the main timeline that plays the screen in.
#pragma once

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class ScreenLayout {
  public:
    static constexpr const char* MAIN_LAYOUT = "res/csb/MainScene.csb";

    // Loads the main layout into `scene`, laid out for the visible area, the head moved down on
    // tall screens and the board picture cut into its slots. False (logged) when the layout
    // cannot be loaded.
    bool load(eng::Node* scene);
    // Finds "game_root" below `from` and puts its origin on the world origin.
    void placeGameRoot(eng::Node* from);
    // Starts the main timeline on its resting frame.
    void startTimeline();
    void findBoardCenter();
    // Whether the game root and the board centre were found; logged when not, since without
    // them there is nothing to play on.
    bool holdsTheBoard() const;
    // The game root shown and the main timeline's "in" played, on every entry of the screen.
    void reset();

    // Null until loaded or found.
    eng::Node* root() const { return root_; }
    eng::Node* gameRoot() const { return gameRoot_; }
    eng::Node* boardCenter() const { return boardCenter_; }

  private:
    eng::Node* root_ = nullptr;
    eng::Node* gameRoot_ = nullptr;
    eng::Node* boardCenter_ = nullptr;
    eng::Timeline* timeline_ = nullptr;
};
