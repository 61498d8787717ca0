#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/jni/ad_sdk_natives.h"
#include "engine/backend/jni/jni_host_call_routine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/host/advertising_events.h"
#include "engine/input/event_dispatcher.h"
#include "engine/net/http_client.h"
#include "platform/advertising_reports.h"
#include "platform/host_bridge.h"
#include "platform/net_log_tool.h"
#include "tests/engine/backend/jni/jvm_environment.h"

namespace {

// JNI names classes with slashes rather than with the dots of Java source.
constexpr const char* ACTIVITY = "com/game/tvx53_android/AppActivity";
constexpr const char* AD_SDK = "com/game/ad/AdSDK";
constexpr const char* BASE = "http://stats.test";

// Answers every request at once with an empty 200.
class AnsweringTransport final : public eng::HttpTransport {
  public:
    // The completion runs inside perform(), on the caller's thread, so the tests never wait for an
    // answer.
    void perform(std::string, int, Completion finished) override { finished({false, 200, "", ""}); }
};

class JniBridgeTest : public JvmTest {
  protected:
    static void SetUpTestSuite() {
        installAdvertisingReports();
        ASSERT_TRUE(eng::registerAdSdkNatives(JvmEnvironment::env()));
    }
    static void TearDownTestSuite() { eng::setAdvertisingEvents({}); }

    void SetUp() override {
        JvmTest::SetUp();
        setJavaText(ACTIVITY, "deviceId", "jvm-device");
        setJavaText(ACTIVITY, "versionName", "3.1");
        setJavaBool(ACTIVITY, "adSdkReady", false);
        // The result is dropped on purpose: taking the calls empties the record, so a test does
        // not see those of an earlier one.
        callJavaText(ACTIVITY, "takeCalls");
        eng::setHostCallRoutine(&routine);
        eng::HttpClient::shared().setTransport(&transport);
        eng::HttpClient::shared().takeSentUrls();
        NetLogTool::setStatsBase(BASE);
    }
    void TearDown() override {
        // Work still queued for the main thread runs while this test's transport and host routine
        // are in place.
        eng::MainThreadQueue::shared().drain();
        eng::HttpClient::shared().setTransport(nullptr);
        NetLogTool::setStatsBase(buildStatsBase);
        eng::setHostCallRoutine(nullptr);
        JvmTest::TearDown();
    }

    std::vector<std::string> sent() { return eng::HttpClient::shared().takeSentUrls(); }

    eng::JniHostCallRoutine routine{JvmEnvironment::vm()};
    AnsweringTransport transport;
    eng::LogCapture log;
    // Initialised when the fixture is constructed, before SetUp() replaces the base, so it holds
    // the value that TearDown() has to put back.
    const std::string buildStatsBase = NetLogTool::statsBase();
};

TEST_F(JniBridgeTest, OutwardCallsReachTheHostActivityAfterTheirLogLine) {
    // An empty javaCalls means the function must not reach the activity at all, and a null logged
    // means it must write no line. The arguments 4321 and -2 have to arrive in Java unchanged,
    // sign included.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* javaCalls;
        const char* logged;
    } cases[] = {
        {"loadAllAds", [] { loadAllAds(); }, "loadAllAds", "=== c++ loadAllAds"},
        {"showBanner", [] { showBanner(); }, "showBanner", "=== c++ showBanner"},
        {"showGameOverAd", [] { showGameOverAd(); }, "showGameOverAd", "=== c++ showGameOverAd"},
        {"reloadAds", [] { reloadAds(); }, "", "=== c++ reloadAds"},
        {"share", [] { share(4321); }, "share 4321", nullptr},
        {"leaderboard", [] { reportHighScoreToGameCenter(-2); }, "submitScoreToLeaderBoard -2",
         nullptr},
        {"rate", [] { rate(); }, "rate", nullptr},
        {"vibrate", [] { vibrate(); }, "vibrate", nullptr},
        {"isAdSdkReady", [] { isAdSdkReady(); }, "isAdSdkReady", nullptr},
        {"getDeviceId", [] { getDeviceId(); }, "getDeviceID", nullptr},
        {"getAppVersionId", [] { getAppVersionId(); }, "getAppVersionName", nullptr},
        {"getIdfa", [] { getIdfa(); }, "", nullptr},
    };
    for (const auto& c : cases) {
        log.clear();
        c.call();
        EXPECT_EQ(callJavaText(ACTIVITY, "takeCalls"), c.javaCalls) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged}) << c.name;
        } else {
            // The message is evaluated only when the expectation fails, and then there is at least
            // one line, so front() is not called on an empty list.
            EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front();
        }
    }
}

TEST_F(JniBridgeTest, QueriesAnswerWhatTheHostSays) {
    // The last character is four bytes in UTF-8, but JNI's modified UTF-8 writes it as two
    // surrogates of three bytes each. The comparison therefore fails if that form leaks through.
    setJavaText(ACTIVITY, "deviceId", "设备-\xF0\x9F\x98\x80");
    setJavaText(ACTIVITY, "versionName", "4.0.1 (测试)");
    EXPECT_STREQ(getDeviceId(), "设备-\xF0\x9F\x98\x80");
    EXPECT_STREQ(getAppVersionId(), "4.0.1 (测试)");
    EXPECT_STREQ(getIdfa(), "default_idfa");
    // Going from true to false also shows that an earlier answer is not kept.
    for (bool ready : {true, false}) {
        setJavaBool(ACTIVITY, "adSdkReady", ready);
        EXPECT_EQ(isAdSdkReady(), ready);
    }
    // 96 ASCII bytes and a four-byte character: the character does not fit in 99 bytes.
    setJavaText(ACTIVITY, "deviceId", std::string(96, 'd') + "\xF0\x9F\x98\x80");
    EXPECT_EQ(std::string(getDeviceId()), std::string(96, 'd'));
}

TEST_F(JniBridgeTest, VersionChangedByTheHostIsPickedUpByTheNextReport) {
    // One tool makes both reports, so the second URL can carry 3.2 only if the version is asked
    // for at report time and not kept from construction.
    NetLogTool tool({1080, 1920}, "d");
    tool.interstitialClicked();
    setJavaText(ACTIVITY, "versionName", "3.2");
    tool.interstitialClicked();
    EXPECT_EQ(sent(),
              (std::vector<std::string>{
                  std::string(BASE) + "/app/AdClick.php?app_type=48&virtual_device_id=d&version=3.1"
                                      "&ad_type=1",
                  std::string(BASE) + "/app/AdClick.php?app_type=48&virtual_device_id=d&version=3.2"
                                      "&ad_type=1"}));
}

TEST_F(JniBridgeTest, AdvertisingCallbacksFromJavaSendTheirReports) {
    const std::string show =
        std::string(BASE) + "/app/AdShow.php?app_type=48&virtual_device_id=jvm-device&version=3.1";
    const std::string click = std::string(BASE) +
                              "/app/AdClick.php?app_type=48&virtual_device_id=jvm-device"
                              "&version=3.1";
    // Ad names cross from Java as text and are escaped byte by byte: the space becomes %20, the
    // ampersand %26, and 广 its three bytes %E5%B9%BF. The rows for loaded and closed expect empty
    // lists, since those callbacks neither report nor log.
    const struct {
        const char* name;
        std::function<void()> event;
        std::vector<std::string> urls;
        std::vector<std::string> logged;
    } cases[] = {
        {"interstitial shown",
         [] { callJavaWithText(AD_SDK, "onInterstitialShown", "Top & Co 广告"); },
         {show + "&ad_type=1&ad_name=Top%20%26%20Co%20%E5%B9%BF%E5%91%8A"},
         {"NetLogTool::interstitialShowed()..."}},
        {"rewarded shown",
         [] { callJavaWithText(AD_SDK, "onRewardedShown", "\xF0\x9F\x98\x80#1"); },
         {show + "&ad_type=2&ad_name=%F0%9F%98%80%231"},
         {"NetLogTool::rewardedShowed()..."}},
        {"interstitial clicked",
         [] { callJavaVoid(AD_SDK, "onInterstitialClicked"); },
         {click + "&ad_type=1"},
         {"NetLogTool::interstitialClicked()..."}},
        {"rewarded clicked",
         [] { callJavaVoid(AD_SDK, "onRewardedClicked"); },
         {click + "&ad_type=2"},
         {"NetLogTool::rewardedClicked()..."}},
        {"interstitial loaded", [] { callJavaVoid(AD_SDK, "onInterstitialLoaded"); }, {}, {}},
        {"interstitial closed", [] { callJavaVoid(AD_SDK, "onInterstitialClosed"); }, {}, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        c.event();
        // sent() empties the list, so each row sees only its own requests.
        EXPECT_EQ(sent(), c.urls) << c.name;
        EXPECT_EQ(log.lines(), c.logged) << c.name;
    }
}

TEST_F(JniBridgeTest, RewardedVideoCountsAsEarnedFromAnOutcomeOfOne) {
    std::vector<std::int32_t> seen;
    int id = eng::EventDispatcher::shared().addCustomListener(
        "rewardedClosed", [&](void* data) { seen.push_back(*static_cast<std::int32_t*>(data)); });
    // The values crowd around the border between 0 and 1 and include both ends of the jint range.
    // Listeners get exactly 1 for 7 or INT_MAX, not the raw outcome.
    const jint outcomes[] = {INT_MIN, -5, -1, 0, 1, 2, 7, INT_MAX};
    for (jint outcome : outcomes) {
        callJavaWithInt(AD_SDK, "onRewardedClosed", outcome);
    }
    eng::EventDispatcher::shared().removeListener(id);

    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
    // Fatal on a mismatch, because the next checks index the list. Entries 3 and 4 belong to the
    // outcomes 0 and 1, the two sides of the border.
    ASSERT_EQ(log.lines().size(), 8u);
    EXPECT_EQ(log.lines()[3], "=== c++ rewardedClosed 0");
    EXPECT_EQ(log.lines()[4], "=== c++ rewardedClosed 1");
}

}  // namespace
