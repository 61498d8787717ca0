/*
 * Checks the table that finds a handler by class, method name and JNI-style signature and runs it
 * for callVoid, callBool or callString. The fixture registers four methods on one class; one of
 * them records its arguments in calls, which shows whether a handler ran. Each test then looks at
 * the returned flag, the output argument and the captured log. A call that cannot be made returns
 * false, resets its output and logs one line with the reason.
 */
#include "engine/host/desktop_host_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"

namespace {

using eng::HostValue;

constexpr const char* ACTIVITY = "com/game/tvx53_android/AppActivity";

// A new table is filled for each test, so a test may replace handlers without affecting the
// others.
class DesktopHostTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table.add(ACTIVITY, "getDeviceID", "()Ljava/lang/String;",
                  [](auto) { return HostValue{std::string("desk-42")}; });
        table.add(ACTIVITY, "isAdSdkReady", "()Z", [](auto) { return HostValue{true}; });
        // The one handler with a side effect: an empty calls vector proves that a refused call
        // never got this far. The empty HostValue it returns is the answer of a void method.
        table.add(ACTIVITY, "submitScoreToLeaderBoard", "(I)V", [this](auto args) {
            calls.push_back(args[0]);
            return HostValue{};
        });
        // std::get throws when the value holds another type, so this handler relies on the table
        // having matched the arguments to the signature first.
        table.add(ACTIVITY, "describe", "(ILjava/lang/String;Z)Ljava/lang/String;", [](auto args) {
            return HostValue{std::to_string(std::get<std::int32_t>(args[0])) + "/" +
                             std::get<std::string>(args[1]) + "/" +
                             (std::get<bool>(args[2]) ? "yes" : "no")};
        });
    }

    eng::DesktopHostTable table;
    std::vector<HostValue> calls;
    // Built before SetUp runs, so the registrations are captured as well, and an empty log also
    // means that they caused no complaint.
    eng::LogCapture log;
};

TEST_F(DesktopHostTableTest, RegisteredMethodsGetTheirArgumentsAndAnswer) {
    std::string text;
    EXPECT_TRUE(table.callString({ACTIVITY, "getDeviceID", "()Ljava/lang/String;"}, {}, text));
    EXPECT_EQ(text, "desk-42");

    bool ready = false;
    EXPECT_TRUE(table.callBool({ACTIVITY, "isAdSdkReady", "()Z"}, {}, ready));
    EXPECT_TRUE(ready);

    const HostValue score[] = {std::int32_t{1234}};
    EXPECT_TRUE(table.callVoid({ACTIVITY, "submitScoreToLeaderBoard", "(I)V"}, score));
    EXPECT_EQ(calls, std::vector<HostValue>{std::int32_t{1234}});

    // One argument of each kind, in signature order: -5 is written as a number, the text goes
    // through unchanged and false becomes "no", giving "-5/a&b/no".
    const HostValue mixed[] = {std::int32_t{-5}, std::string("a&b"), false};
    EXPECT_TRUE(table.callString({ACTIVITY, "describe", "(ILjava/lang/String;Z)Ljava/lang/String;"},
                                 mixed, text));
    EXPECT_EQ(text, "-5/a&b/no");
    EXPECT_TRUE(log.lines().empty());
}

struct FailedCall {
    const char* what;
    eng::HostMethod method;
    std::vector<HostValue> args;
    // A piece of the logged message, not the whole line.
    const char* reason;
};

// Every failure is logged once with the method and the reason, answers false or an empty text,
// and does not reach the handler.
TEST_F(DesktopHostTableTest, CallsThatCannotBeMadeAreLoggedAndInert) {
    // Overloads are told apart by signature, so "(Z)V" counts as an unknown method, while a bool
    // passed to the registered "(I)V" is an argument mismatch. The argument rows expect the types
    // actually given, written as codes: two ints read "(II)".
    const FailedCall cases[] = {
        {"unknown class",
         {"com/game/Other", "getDeviceID", "()Ljava/lang/String;"},
         {},
         "no such class"},
        {"unknown method", {ACTIVITY, "getDeviceId", "()Ljava/lang/String;"}, {}, "no such method"},
        {"other signature",
         {ACTIVITY, "submitScoreToLeaderBoard", "(Z)V"},
         {true},
         "no such method"},
        {"malformed signature",
         {ACTIVITY, "submitScoreToLeaderBoard", "(I"},
         {std::int32_t{1}},
         "malformed signature"},
        {"too few arguments",
         {ACTIVITY, "submitScoreToLeaderBoard", "(I)V"},
         {},
         "given arguments ()"},
        {"too many arguments",
         {ACTIVITY, "submitScoreToLeaderBoard", "(I)V"},
         {std::int32_t{1}, std::int32_t{2}},
         "given arguments (II)"},
        {"wrong argument type",
         {ACTIVITY, "submitScoreToLeaderBoard", "(I)V"},
         {std::string("1")},
         "given arguments (Ljava/lang/String;)"},
        {"bool for int",
         {ACTIVITY, "submitScoreToLeaderBoard", "(I)V"},
         {true},
         "given arguments (Z)"},
    };
    for (const FailedCall& c : cases) {
        log.clear();
        // Both outputs start with values a failed call must not leave behind, so the checks below
        // prove that they were reset and not just untouched.
        bool flag = true;
        std::string text = "stale";
        EXPECT_FALSE(table.callVoid(c.method, c.args)) << c.what;
        EXPECT_FALSE(table.callBool(c.method, c.args, flag)) << c.what;
        EXPECT_FALSE(flag) << c.what;
        EXPECT_FALSE(table.callString(c.method, c.args, text)) << c.what;
        EXPECT_EQ(text, "") << c.what;
        // Three calls, three lines: each failure is logged exactly once. This is an ASSERT because
        // the code below reads the first line.
        ASSERT_EQ(log.lines().size(), 3u) << c.what;
        std::string expectedStart = "host call failed: " + std::string(c.method.className) + "." +
                                    std::string(c.method.name) + std::string(c.method.signature);
        // rfind with position 0 matches only at the start of the line, so this is a "begins with"
        // test.
        EXPECT_EQ(log.lines()[0].rfind(expectedStart, 0), 0u) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.reason)) << c.what << ": " << log.lines()[0];
    }
    EXPECT_TRUE(calls.empty());
}

// The methods exist and the arguments fit, but each is called through the function for another
// result type. The score handler does not run, so the type is checked before the call and not
// after it.
TEST_F(DesktopHostTableTest, ACallOfTheWrongKindIsInert) {
    bool flag = true;
    std::string text = "stale";
    const HostValue score[] = {std::int32_t{9}};
    EXPECT_FALSE(table.callBool({ACTIVITY, "submitScoreToLeaderBoard", "(I)V"}, score, flag));
    EXPECT_FALSE(table.callString({ACTIVITY, "isAdSdkReady", "()Z"}, {}, text));
    EXPECT_FALSE(table.callVoid({ACTIVITY, "getDeviceID", "()Ljava/lang/String;"}, {}));
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("called for a result of type Z"));
}

// Replaces the fixture's handler with one that answers an int. A 1 is not taken as true: the
// answer must hold the type that the signature promises, or the call fails and the output is
// reset.
TEST_F(DesktopHostTableTest, AHandlerAnsweringTheWrongTypeFailsTheCall) {
    table.add(ACTIVITY, "isAdSdkReady", "()Z", [](auto) { return HostValue{std::int32_t{1}}; });
    bool ready = true;
    EXPECT_FALSE(table.callBool({ACTIVITY, "isAdSdkReady", "()Z"}, {}, ready));
    EXPECT_FALSE(ready);
    EXPECT_TRUE(log.contains("the handler answered type I"));
}

TEST_F(DesktopHostTableTest, RegisteringAgainReplacesAndMalformedRegistrationsAreRefused) {
    EXPECT_TRUE(table.add(ACTIVITY, "getDeviceID", "()Ljava/lang/String;",
                          [](auto) { return HostValue{std::string("second")}; }));
    // "()" has no result type, and the registration after it has no handler; each is refused with
    // one log line. Replacing getDeviceID above logs nothing, hence the two lines in all.
    EXPECT_FALSE(table.add(ACTIVITY, "vibrate", "()", [](auto) { return HostValue{}; }));
    EXPECT_FALSE(table.add(ACTIVITY, "rate", "()V", nullptr));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("vibrate()"));

    std::string text;
    EXPECT_TRUE(table.callString({ACTIVITY, "getDeviceID", "()Ljava/lang/String;"}, {}, text));
    EXPECT_EQ(text, "second");
    // A refused registration leaves no entry behind, so neither method can be called even with a
    // well-formed signature.
    EXPECT_FALSE(table.callVoid({ACTIVITY, "vibrate", "()V"}, {}));
    EXPECT_FALSE(table.callVoid({ACTIVITY, "rate", "()V"}, {}));
}

TEST_F(DesktopHostTableTest, AHandlerMayReplaceItselfWhileItRuns) {
    int runs = 0;
    // The inner add overwrites the entry whose handler is still running, so the table has to keep
    // that handler alive until it returns.
    table.add(ACTIVITY, "vibrate", "()V", [this, &runs](auto) {
        ++runs;
        table.add(ACTIVITY, "vibrate", "()V", [&runs](auto) {
            runs += 10;
            return HostValue{};
        });
        return HostValue{};
    });
    EXPECT_TRUE(table.callVoid({ACTIVITY, "vibrate", "()V"}, {}));
    EXPECT_TRUE(table.callVoid({ACTIVITY, "vibrate", "()V"}, {}));
    // The first call adds 1 and the second, answered by the replacement, adds 10. A total of 2
    // would mean that the old handler ran twice.
    EXPECT_EQ(runs, 11);
}

}  // namespace
