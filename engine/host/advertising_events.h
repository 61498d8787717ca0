// What the host application tells of its advertisements: one shown, clicked or closed. The
// backend that hears the host (the JNI natives on Android) passes each event on here, and the
// game installs what to do with them, so that the backend never knows the game.
#pragma once

#include <functional>
#include <string>

namespace eng {

// Each may be left empty; its event is then dropped.
struct AdvertisingEvents {
    std::function<void(const std::string& name)> interstitialShown;
    std::function<void()> interstitialClicked;
    std::function<void(const std::string& name)> rewardedShown;
    std::function<void()> rewardedClicked;
    std::function<void(bool rewarded)> rewardedClosed;
};

// Replaces the handlers in use; until the game installs some, every event is dropped.
void setAdvertisingEvents(AdvertisingEvents events);

// The host's events, each passed to its handler when there is one. Main thread only.
void hostInterstitialShown(const std::string& name);
void hostInterstitialClicked();
void hostRewardedShown(const std::string& name);
void hostRewardedClicked();
void hostRewardedClosed(bool rewarded);

}  // namespace eng
