// The game screen's word to the player that progress is not being saved: a short line, small and
// clear of the board and the tray, shown while the saved game is behind what the screen shows
// (a full disk, a file that cannot be read). While it shows, the kept save is tried again on a
// timer that slows down to one try every half minute, so that once the disk has room again the
// save catches up and the line goes, even if the player makes no move.
#pragma once

namespace eng {
class Node;
class TextLabel;
}  // namespace eng

class SaveFailureNotice {
  public:
    static constexpr const char* NODE_NAME = "save_failure_notice";
    static constexpr const char* TEXT = "无法保存进度";
    static constexpr float FIRST_RETRY = 2;
    static constexpr float LONGEST_RETRY = 32;

    // Builds the hidden line on `screen`, above its layout, and starts watching the saved game
    // every frame.
    void attach(eng::Node* screen);

  private:
    void watch();
    void retry();

    eng::TextLabel* label_ = nullptr;
    float retryDelay_ = FIRST_RETRY;
};
