/*
 * Calls the platform bridge functions on a host that lacks some of the methods behind them, and
 * checks what the caller gets back. The fixture installs a JNI routine as the global host call
 * routine before each test and removes it afterwards, while a log capture collects what failed
 * calls write. A missing method gives false, an empty string or no effect, plus a log line, and
 * calls the host does support still go through.
 */
#include <gtest/gtest.h>

#include "engine/backend/jni/ad_sdk_natives.h"
#include "engine/backend/jni/jni_host_call_routine.h"
#include "engine/core/log.h"
#include "platform/host_bridge.h"
#include "tests/engine/backend/jni/jvm_environment.h"

namespace {

constexpr const char* ACTIVITY = "com/game/tvx53_android/AppActivity";

// The host here is an older app: its activity has no getAppVersionName, isAdSdkReady or
// vibrate, and it has no advertising class at all.
class PartialHostTest : public JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        eng::setHostCallRoutine(&routine);
    }
    void TearDown() override {
        // The routine is a member of this fixture, so the global pointer must be cleared before
        // the fixture is destroyed, or it would dangle.
        eng::setHostCallRoutine(nullptr);
        JvmTest::TearDown();
    }

    eng::JniHostCallRoutine routine{JvmEnvironment::vm()};
    eng::LogCapture log;
};

TEST_F(PartialHostTest, MissingMethodsLeaveTheirFeaturesInertAndTheRestWorks) {
    EXPECT_FALSE(isAdSdkReady());
    EXPECT_STREQ(getAppVersionId(), "");
    vibrate();
    // The whole list is compared, so the order of the three calls above matters and an extra line
    // fails too.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "host call failed: com/game/tvx53_android/AppActivity.isAdSdkReady()Z (no such "
                  "method: java.lang.NoSuchMethodError: isAdSdkReady)",
                  "host call failed: com/game/tvx53_android/AppActivity.getAppVersionName()"
                  "Ljava/lang/String; (no such method: java.lang.NoSuchMethodError: "
                  "getAppVersionName)",
                  "host call failed: com/game/tvx53_android/AppActivity.vibrate()V (no such "
                  "method: java.lang.NoSuchMethodError: vibrate)"}));

    EXPECT_STREQ(getDeviceId(), "old-device");
    showBanner();
    EXPECT_EQ(callJavaInt(ACTIVITY, "takeBanners"), 1);
}

TEST_F(PartialHostTest, HostWithoutTheAdvertisingClassIsReported) {
    EXPECT_FALSE(eng::registerAdSdkNatives(JvmEnvironment::env()));
    EXPECT_TRUE(
        log.contains("the advertising callbacks are not bound: no class com/game/ad/AdSDK"));
    // A failed JNI class lookup leaves an exception pending, and few JNI calls are allowed until
    // it is cleared.
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());
}

}  // namespace
