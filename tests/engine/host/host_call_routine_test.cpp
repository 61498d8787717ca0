/*
 * Checks the process-wide slot through which engine code reaches its host. With null installed,
 * hostCallRoutine() still gives something callable, which fails each call, resets the output and
 * logs "(no host)"; with a table installed, the calls go to that table.
 */
#include "engine/host/host_call_routine.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/host/desktop_host_table.h"

namespace {

TEST(HostCallRoutine, WithoutAHostEveryCallFailsVisiblyAndAnswersNothing) {
    eng::setHostCallRoutine(nullptr);
    eng::LogCapture log;
    const eng::HostValue score[] = {std::int32_t{3}};
    // Set to values that a failed call has to overwrite, so a reset can be told from an output
    // left alone.
    bool flag = true;
    std::string text = "stale";
    EXPECT_FALSE(eng::hostCallRoutine().callVoid(
        {"com/game/tvx53_android/AppActivity", "share", "(I)V"}, score));
    EXPECT_FALSE(eng::hostCallRoutine().callBool(
        {"com/game/tvx53_android/AppActivity", "isAdSdkReady", "()Z"}, {}, flag));
    EXPECT_FALSE(eng::hostCallRoutine().callString(
        {"com/game/tvx53_android/AppActivity", "getDeviceID", "()Ljava/lang/String;"}, {}, text));
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "");
    const std::vector<std::string> expected = {
        "host call failed: com/game/tvx53_android/AppActivity.share(I)V (no host)",
        "host call failed: com/game/tvx53_android/AppActivity.isAdSdkReady()Z (no host)",
        "host call failed: com/game/tvx53_android/AppActivity.getDeviceID()Ljava/lang/String; "
        "(no host)",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(HostCallRoutine, TheInstalledRoutineAnswersUntilItIsRemoved) {
    eng::DesktopHostTable table;
    table.add("Host", "isReady", "()Z", [](auto) { return eng::HostValue{true}; });
    // The slot takes a pointer to a local table, so it must be emptied again before the test
    // returns; the null below does that.
    eng::setHostCallRoutine(&table);
    bool ready = false;
    EXPECT_TRUE(eng::hostCallRoutine().callBool({"Host", "isReady", "()Z"}, {}, ready));
    EXPECT_TRUE(ready);

    eng::setHostCallRoutine(nullptr);
    eng::LogCapture log;
    // ready is still true from the successful call, so the false that follows comes from this
    // failed one.
    EXPECT_FALSE(eng::hostCallRoutine().callBool({"Host", "isReady", "()Z"}, {}, ready));
    EXPECT_FALSE(ready);
    EXPECT_TRUE(log.contains("(no host)"));
}

}  // namespace
