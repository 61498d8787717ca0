// Usage reports to the statistics server: the device and the launch at start-up, and every
// advertisement the host shows or the player clicks. Each report is one GET whose answer is
// ignored; a report never blocks the game and a failed one is simply lost.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/geometry.h"

class NetLogTool {
  public:
    // Seconds since the Unix epoch. The app supplies it: the game reads no clock of its own.
    using WallClock = std::function<std::int64_t()>;

    // Created on the first call from the view's frame size and the host's device identifier.
    static NetLogTool* getInstance();

    // The server's scheme and host ("http://127.0.0.1:8080"). It starts as the build's setting;
    // while it is empty every report is built and logged but not sent.
    static void setStatsBase(std::string base);
    static const std::string& statsBase();
    // Until one is set, times are reported as 0.
    static void setWallClock(WallClock clock);

    // The open time is read from the wall clock now.
    NetLogTool(eng::Size frameSize, std::string deviceId);

    void logVirtualDevidceID();
    void updateLogGameTime(bool resetOpenTime);
    void interstitialShowed(const char* name);
    void rewardedShowed(const char* name);
    void interstitialClicked();
    void rewardedClicked();
    // Sends one GET to `url` and returns at once; the answer is dropped.
    void doGet(const char* url);

  private:
    static constexpr int SYSTEM_TYPE = 1;
    static constexpr int APP_TYPE = 48;
    static constexpr int AD_TYPE_INTERSTITIAL = 1;
    static constexpr int AD_TYPE_REWARDED = 2;

    void adShowed(int adType, const char* name);
    void adClicked(int adType);
    // Appends `pathAndQuery` to the base address and sends it, or logs it when there is no base.
    void report(const std::string& pathAndQuery);

    eng::Size frameSize_;
    std::string deviceId_;
    int systemType_ = SYSTEM_TYPE;
    std::int64_t openTime_ = 0;
};
