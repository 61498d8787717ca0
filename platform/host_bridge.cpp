/*
 * Passes the game's requests to static methods of one host activity, and turns the host's report
 * of a closed rewarded video into a custom event. Outward calls name their target through
 * activityMethod and go through the shared host call routine. Text answers land in the fixed
 * buffers of BPOperation, so a pointer returned earlier shows the new text after the next call.
 */
#include "platform/host_bridge.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/host/host_call_routine.h"
#include "engine/input/event_dispatcher.h"
#include "platform/bp_operation.h"
#include "platform/text_buffer.h"

namespace {

// JNI signatures list the arguments in brackets and then the result: this one takes nothing and
// returns a string, "(I)V" takes an int and returns nothing, "()Z" returns a boolean. Each must
// match the host method exactly or the lookup fails.
constexpr const char* STRING_RESULT = "()Ljava/lang/String;";

eng::HostMethod activityMethod(const char* name, const char* signature) {
    return {BPOperation::className_appActivity, name, signature};
}

void callActivity(const char* name) {
    eng::hostCallRoutine().callVoid(activityMethod(name, "()V"), {});
}

void callActivityWithInt(const char* name, std::int32_t value) {
    const eng::HostValue args[] = {value};
    eng::hostCallRoutine().callVoid(activityMethod(name, "(I)V"), args);
}

// Asks the host for a text and keeps it in `buffer`; a host that cannot answer leaves it empty.
template <std::size_t N>
const char* askActivityText(const char* operation, const char* name, char (&buffer)[N]) {
    std::string text;
    eng::hostCallRoutine().callString(activityMethod(name, STRING_RESULT), {}, text);
    // N is deduced from the array, so the limit follows the buffer: a device identifier of 120
    // bytes keeps at most 99, plus the terminator.
    if (!copyTextCut(text, buffer)) {
        eng::logf("=== c++ %s: an answer of %zu bytes was cut to %zu", operation, text.size(),
                  std::strlen(buffer));
    }
    return buffer;
}

}  // namespace

extern "C" {

const char* getDeviceId() {
    return askActivityText("getDeviceId", "getDeviceID", BPOperation::deviceId);
}

const char* getIdfa() {
    // Static, so the pointer stays valid and its text unchanged for the whole run.
    static const char idfa[BPOperation::DEVICE_ID_SIZE] = "default_idfa";
    return idfa;
}

const char* getAppVersionId() {
    return askActivityText("getAppVersionId", "getAppVersionName", BPOperation::versionName);
}

bool isAdSdkReady() {
    bool ready = false;
    eng::hostCallRoutine().callBool(activityMethod("isAdSdkReady", "()Z"), {}, ready);
    return ready;
}

void loadAllAds() {
    eng::logLine("=== c++ loadAllAds");
    callActivity("loadAllAds");
}

void showBanner() {
    eng::logLine("=== c++ showBanner");
    callActivity("showBanner");
}

void showGameOverAd() {
    eng::logLine("=== c++ showGameOverAd");
    callActivity("showGameOverAd");
}

void reloadAds() {
    eng::logLine("=== c++ reloadAds");
}

void share(std::int32_t score) {
    callActivityWithInt("share", score);
}

void reportHighScoreToGameCenter(std::int32_t score) {
    callActivityWithInt("submitScoreToLeaderBoard", score);
}

void rate() {
    callActivity("rate");
}

void vibrate() {
    callActivity("vibrate");
}

void rewardedClosed(bool rewarded) {
    // Widened from bool because listeners read 32 bits through the pointer.
    std::int32_t earned = rewarded ? 1 : 0;
    eng::logf("=== c++ rewardedClosed %d", earned);
    eng::EventDispatcher::shared().dispatchCustomEvent("rewardedClosed", &earned);
}
}
