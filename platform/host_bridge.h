// The game's calls to the host application, and the host's report of a closed rewarded video.
// Each outward call goes to one static method of the host activity through the engine's host
// call routine; a host without the method leaves the feature inert (the routine logs it).
// Main thread only.
#pragma once

#include <cstdint>

extern "C" {

// The host's device identifier, in BPOperation::deviceId (valid until the next call).
const char* getDeviceId();
// The advertising identifier the reports carry: "default_idfa" on every device.
const char* getIdfa();
// The host's version name, asked anew on every call, in BPOperation::versionName.
const char* getAppVersionId();
// True once the host's advertising library has started; false when the host cannot say.
bool isAdSdkReady();
void loadAllAds();
void showBanner();
void showGameOverAd();
// Only logs: the host reloads its advertisements by itself.
void reloadAds();
void share(std::int32_t score);
void reportHighScoreToGameCenter(std::int32_t score);
void rate();
void vibrate();

// Dispatches the custom event "rewardedClosed" whose user data points to a 32-bit integer,
// 1 when the reward was earned and 0 otherwise; it lives only while the listeners run.
void rewardedClosed(bool rewarded);
}
