/*
 * Composes the device, play-time and advertisement reports as GET requests and sends them to a
 * configurable statistics base. Each report method builds a path with its query and gives it to
 * report, which logs and drops it while the base is empty and otherwise puts the base in front and
 * calls doGet. Base and clock are kept outside the tool, so both can be set before getInstance
 * creates it; the clock needs to be, as the constructor reads it for the first open time.
 */
#include "platform/net_log_tool.h"

#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "platform/host_bridge.h"
#include "platform/query_text.h"

// The build's statistics server; empty unless the build was configured with one, so that a
// build sends nothing anywhere by default.
#ifndef TAVOLIN_STATS_BASE
#define TAVOLIN_STATS_BASE ""
#endif

namespace {

struct Settings {
    std::string statsBase = TAVOLIN_STATS_BASE;
    NetLogTool::WallClock wallClock;
};

// Built on first use, so the static setters work at any moment, even before the tool exists.
Settings& settings() {
    static Settings instance;
    return instance;
}

std::int64_t wallClockNow() {
    const NetLogTool::WallClock& clock = settings().wallClock;
    // Without a clock every time is 0, and a play-time report then carries 0 for a time taken in
    // that condition.
    return clock ? clock() : 0;
}

// "&name=value" with the value encoded; the first parameter of a query takes "?" from its path.
std::string parameter(std::string_view name, std::string_view value) {
    std::string text = "&";
    text += name;
    text += '=';
    // Only the value is encoded, so names have to be plain text. An ad name of "a&b" sent raw
    // would end at "a" and begin another parameter called "b".
    text += percentEncode(value);
    return text;
}

std::string parameter(std::string_view name, std::int64_t value) {
    return parameter(name, std::to_string(value));
}

}  // namespace

NetLogTool* NetLogTool::getInstance() {
    // Frame size and device identifier are read once, on the first call, so the director's view
    // has to be ready by then; later changes to either don't reach the reports.
    static NetLogTool* instance =
        new NetLogTool(eng::Director::shared().view().frameSize(), getDeviceId());
    return instance;
}

void NetLogTool::setStatsBase(std::string base) {
    // The paths start with "/", so a base given with a trailing one would double it.
    while (!base.empty() && base.back() == '/') {
        // A base of slashes alone ends up empty, which turns sending off.
        base.pop_back();
    }
    settings().statsBase = std::move(base);
}

const std::string& NetLogTool::statsBase() {
    return settings().statsBase;
}

void NetLogTool::setWallClock(WallClock clock) {
    // A clock set after the tool was created leaves its open time untouched until
    // updateLogGameTime(true) runs.
    settings().wallClock = std::move(clock);
}

// The identifier is held as a string of its own, so a later getDeviceId call that rewrites the
// shared buffer doesn't alter it.
NetLogTool::NetLogTool(eng::Size frameSize, std::string deviceId)
    : frameSize_(frameSize), deviceId_(std::move(deviceId)), openTime_(wallClockNow()) {}

void NetLogTool::logVirtualDevidceID() {
    std::string query = "/Device.php?virtual_device_id=" + percentEncode(deviceId_);
    query += parameter("system_type", systemType_);
    query += parameter("frame_width", generalNumber(frameSize_.width));
    query += parameter("frame_height", generalNumber(frameSize_.height));
    query += parameter("idfa", getIdfa());
    query += parameter("app_type", APP_TYPE);
    report(query);
}

void NetLogTool::updateLogGameTime(bool resetOpenTime) {
    // Read once so that a reset reports two equal times. Opened at 1000 and updated at 1060, the
    // report carries 1000 and 1060; with a reset it carries 1060 twice, and later reports count
    // from there.
    std::int64_t now = wallClockNow();
    if (resetOpenTime) {
        openTime_ = now;
    }
    std::string query = "/GameTimeLog.php?virtual_device_id=" + percentEncode(deviceId_);
    query += parameter("app_type", APP_TYPE);
    query += parameter("open_time", openTime_);
    query += parameter("update_time", now);
    query += parameter("version", getAppVersionId());
    report(query);
}

void NetLogTool::interstitialShowed(const char* name) {
    eng::logLine("NetLogTool::interstitialShowed()...");
    adShowed(AD_TYPE_INTERSTITIAL, name);
}

void NetLogTool::rewardedShowed(const char* name) {
    eng::logLine("NetLogTool::rewardedShowed()...");
    adShowed(AD_TYPE_REWARDED, name);
}

void NetLogTool::interstitialClicked() {
    eng::logLine("NetLogTool::interstitialClicked()...");
    adClicked(AD_TYPE_INTERSTITIAL);
}

void NetLogTool::rewardedClicked() {
    eng::logLine("NetLogTool::rewardedClicked()...");
    adClicked(AD_TYPE_REWARDED);
}

void NetLogTool::adShowed(int adType, const char* name) {
    std::string query = "/app/AdShow.php?app_type=" + percentEncode(std::to_string(APP_TYPE));
    query += parameter("virtual_device_id", deviceId_);
    query += parameter("version", getAppVersionId());
    query += parameter("ad_type", adType);
    // A null name goes out as an empty value, because building a string_view from a null pointer
    // is undefined.
    query += parameter("ad_name", name ? name : "");
    report(query);
}

void NetLogTool::adClicked(int adType) {
    std::string query = "/app/AdClick.php?app_type=" + percentEncode(std::to_string(APP_TYPE));
    query += parameter("virtual_device_id", deviceId_);
    query += parameter("version", getAppVersionId());
    query += parameter("ad_type", adType);
    report(query);
}

void NetLogTool::report(const std::string& pathAndQuery) {
    const std::string& base = statsBase();
    if (base.empty()) {
        eng::logf("NetLogTool: no statistics server set, not sent: %s", pathAndQuery.c_str());
        return;
    }
    // The joined string is a temporary that lives until this call returns, so doGet may use the
    // pointer only while it runs.
    doGet((base + pathAndQuery).c_str());
}

void NetLogTool::doGet(const char* url) {
    // The answer is of no use to the game, and a failure is logged by the client itself.
    eng::HttpClient::shared().get(url ? url : "", {});
}
