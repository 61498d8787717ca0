/*
 * Checks the bridge functions against a desktop table of host methods, so no JVM is needed. The
 * fixture registers the two text queries with lambdas that read its own strings, and a test
 * changes the host's answer by assigning one of them. A log capture runs beside the table, because
 * much of what is checked is which lines the bridge writes and when. The last test needs no host
 * and watches rewardedClosed through the shared event dispatcher.
 */
#include "platform/host_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/desktop_host_table.h"
#include "engine/input/event_dispatcher.h"
#include "platform/bp_operation.h"

namespace {

using eng::HostValue;

class HostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.add(BPOperation::className_appActivity, "getDeviceID", "()Ljava/lang/String;",
                 [this](auto) { return HostValue{deviceId}; });
        host.add(BPOperation::className_appActivity, "getAppVersionName", "()Ljava/lang/String;",
                 [this](auto) { return HostValue{versionName}; });
        eng::setHostCallRoutine(&host);
    }
    // The routine is installed as a pointer to a fixture member, so it has to be cleared before
    // the table is destroyed.
    void TearDown() override { eng::setHostCallRoutine(nullptr); }

    eng::DesktopHostTable host;
    std::string deviceId;
    std::string versionName;
    eng::LogCapture log;
};

// The identifier has 99 bytes of room and the version 49; "中" takes three bytes and "ü" two.
TEST_F(HostBridgeTest, LongHostTextsAreCutWithoutSplittingACharacter) {
    // With 97 bytes and a three-byte character the id needs 100, so the whole character goes and
    // 97 remain. Likewise 48 + 2 passes 49 and leaves 48, while 47 + 2 fits exactly.
    const struct {
        const char* name;
        std::string id;
        std::string keptId;
        std::string version;
        std::string keptVersion;
    } cases[] = {
        {"both fit exactly", std::string(99, 'd'), std::string(99, 'd'),
         std::string(47, 'v') + "\xC3\xBC", std::string(47, 'v') + "\xC3\xBC"},
        {"one byte over", std::string(100, 'd'), std::string(99, 'd'), std::string(50, 'v'),
         std::string(49, 'v')},
        {"a character across the end", std::string(97, 'd') + "\xE4\xB8\xAD", std::string(97, 'd'),
         std::string(48, 'v') + "\xC3\xBC", std::string(48, 'v')},
        {"far too long", std::string(5000, 'd'), std::string(99, 'd'), std::string(900, 'v'),
         std::string(49, 'v')},
    };
    for (const auto& c : cases) {
        deviceId = c.id;
        versionName = c.version;
        log.clear();
        EXPECT_EQ(std::string(getDeviceId()), c.keptId) << c.name;
        const char* version = getAppVersionId();
        EXPECT_EQ(std::string(version), c.keptVersion) << c.name;
        EXPECT_EQ(version, BPOperation::versionName) << c.name;
        // Each cut text writes one line and a text that fits writes none, so a row expects 0, 1 or
        // 2 lines.
        std::size_t cuts = (c.id != c.keptId) + (c.version != c.keptVersion);
        EXPECT_EQ(log.lines().size(), cuts) << c.name;
    }
    // The log is cleared for each row, so this sees only the last one; a row added after it would
    // break the check.
    EXPECT_TRUE(log.contains("=== c++ getAppVersionId: an answer of 900 bytes was cut to 49"));
}

TEST_F(HostBridgeTest, WithoutAHostQueriesAnswerFalseOrEmptyAndIdfaIsFixed) {
    // A successful call comes first, so that there is an old version which the failed call below
    // could wrongly return.
    versionName = "1.0";
    ASSERT_STREQ(getAppVersionId(), "1.0");
    eng::setHostCallRoutine(nullptr);

    EXPECT_FALSE(isAdSdkReady());
    EXPECT_STREQ(getDeviceId(), "");
    EXPECT_STREQ(getAppVersionId(), "") << "a stale version must not outlive a failed call";
    EXPECT_STREQ(getIdfa(), "default_idfa");
    EXPECT_TRUE(log.contains(
        "host call failed: com/game/tvx53_android/AppActivity.isAdSdkReady()Z (no host)"));
}

// The log line comes first, so that a host that hangs or crashes in the call leaves it behind.
TEST_F(HostBridgeTest, AdvertisingCallsAreLoggedBeforeTheHostIsCalled) {
    const struct {
        const char* method;
        void (*call)();
    } cases[] = {
        {"loadAllAds", loadAllAds},
        {"showBanner", showBanner},
        {"showGameOverAd", showGameOverAd},
    };
    for (const auto& c : cases) {
        std::string line = std::string("=== c++ ") + c.method;
        bool loggedFirst = false;
        bool called = false;
        // The lambda refers to locals of this iteration, so the method may only be called before
        // the iteration ends.
        host.add(BPOperation::className_appActivity, c.method, "()V", [&](auto) {
            called = true;
            // Looking at the log from inside the host call proves the order; a look afterwards
            // would pass either way.
            loggedFirst = log.contains(line);
            return HostValue{};
        });
        log.clear();
        c.call();
        EXPECT_TRUE(called) << c.method;
        EXPECT_TRUE(loggedFirst) << c.method;
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    }
}

TEST(RewardedClosed, ListenersReadOneForARewardAndZeroOtherwise) {
    std::vector<std::int32_t> seen;
    int id = eng::EventDispatcher::shared().addCustomListener(
        "rewardedClosed", [&](void* data) { seen.push_back(*static_cast<std::int32_t*>(data)); });
    eng::LogCapture log;
    rewardedClosed(true);
    rewardedClosed(false);
    // The dispatcher is shared and the listener refers to a local vector, so it must not stay
    // registered.
    eng::EventDispatcher::shared().removeListener(id);

    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"=== c++ rewardedClosed 1", "=== c++ rewardedClosed 0"}));
}

}  // namespace
