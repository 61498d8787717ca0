// The pause button and the settings popup it opens over the main layout: the voice and
// vibration switches, the restart button and the two agreement links.
#pragma once

#include <functional>

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class SettingsPopup {
  public:
    // Wires "btn_pause", searched from `scene`, to `onPause`.
    void attachPauseButton(eng::Node* scene, std::function<void()> onPause);
    // Builds the popup over `root` with its six buttons. Restart runs `onRestart` once per
    // opening; close runs `onClose` once the popup has started closing.
    void build(eng::Node* root, std::function<void()> onRestart, std::function<void()> onClose);
    // A fresh timeline on the popup, showing frame 0, on every entry of the screen.
    void resetTimeline();

    // Shows the popup and plays its "in" (the caller has checked that the board may pause).
    void open();
    // Plays the "out", whose end hides the popup; without its timeline it hides at once.
    void close();
    // The restart button: one new round however often it is pressed.
    void pressRestart();

    // Null until built.
    eng::Node* node() const { return popup_; }
    eng::Timeline* timeline() const { return timeline_; }
    bool restartPending() const { return restartPending_; }

  private:
    // The voice and vibration switches show the sound manager's flags.
    void showSwitchPictures();

    eng::Node* pauseButton_ = nullptr;
    eng::Node* popup_ = nullptr;
    // Made anew on every entry of the screen.
    eng::Timeline* timeline_ = nullptr;
    // Kept here rather than in the buttons' listeners, which a press copies.
    std::function<void()> onRestart_;
    std::function<void()> onClose_;
    // Set by the restart button until the "out" ends: a second press is ignored.
    bool restartPending_ = false;
};
