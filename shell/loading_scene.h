// The first scene: the loading screen with its progress bar, and the consent popup on every
// launch until the player has accepted the terms. Once consent is given it fills the bar over
// two seconds while it loads the sprite sheets, images and sounds and makes the game screen,
// one step at a time, then hands over to the game screen when the host's advertising library is
// ready, or after a bounded wait when the host never says so.
#pragma once

#include <cstdint>

#include "engine/scene/scene.h"
#include "shell/key_target.h"
#include "shell/popup_focus.h"

namespace eng {
class LoadingBar;
class Node;
}  // namespace eng

class LoadingScene : public eng::Scene, public KeyTarget {
  public:
    static constexpr const char* LOADING_LAYOUT = "res/csb/Loading.csb";
    static constexpr const char* CONSENT_LAYOUT = "res/csb/popup_clause.csb";
    // After entering the scene: starts the per-frame update and asks the host to load its
    // advertisements.
    static constexpr const char* START_KEY = "aaweffwef";
    static constexpr float START_DELAY = 0.2f;
    // After the host reported ready (or the wait ran out): pushes the game screen.
    static constexpr const char* HAND_OVER_KEY = "enterHomeScene176";
    static constexpr float HAND_OVER_DELAY = 0.1f;
    // Progress per second; 1 is a full bar.
    static constexpr float PROGRESS_RATE = 0.5f;
    // From this progress on, the host is asked every frame whether its advertising library is
    // ready.
    static constexpr float AD_SDK_QUESTION_PROGRESS = 1.1f;
    // How long the full bar waits for a host that never reports ready before the game screen is
    // shown anyway: a host without an advertising library must not keep the player out.
    static constexpr float AD_SDK_WAIT_LIMIT = 10;

    static LoadingScene* create() { return eng::createObject<LoadingScene>(); }
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // The consent popup's keys while it is shown; no other key does anything here.
    bool onKey(eng::Key key) override;

    // The work of loading step k, once: the step that ran last is not run again. The update
    // runs every step after the last one up to the progress's, so a long frame skips none.
    void runStep(int k);

    // The player has accepted the terms, on this launch or an earlier one.
    bool agreed = false;
    std::int32_t lastStep = -1;
    // 1 is a full bar; it keeps growing while the scene waits for the host.
    float progress = 0;
    // Owned by the scene's tree; null when the loading layout lacks it.
    eng::LoadingBar* progressBar = nullptr;
    // Owned by the scene's tree, hidden once accepted; null when consent was given earlier.
    eng::Node* consentPopup = nullptr;
    // Seconds the full bar has waited for the host's advertising library.
    float adSdkWait = 0;
    PopupFocus consentFocus;

  private:
    void showLoadingLayout();
    void showConsentPopup();
    void agree();
    // Schedules the push of the game screen.
    void handOver();
};
