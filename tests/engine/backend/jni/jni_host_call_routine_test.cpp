/*
 * Runs the JNI call routine against a real JVM and a Java probe class. Values go out as HostValue
 * arguments matched to a JNI signature, and answers come back through an output parameter, while
 * the returned bool tells whether the call worked. The tests cover text conversion in both
 * directions, failures, local references and calls from a foreign thread. JvmTest checks after
 * each test that the JVM had no complaint, so a test can fail there even when its own expectations
 * hold.
 */
#include "engine/backend/jni/jni_host_call_routine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/log.h"
#include "tests/engine/backend/jni/jvm_environment.h"

namespace {

using eng::HostValue;

constexpr const char* PROBE = "com/game/test/HostProbe";
constexpr const char* TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";

class JniHostCallRoutineTest : public JvmTest {
  protected:
    // The text Java receives for `text`, as UTF-16 code units in hex.
    std::string unitsInJava(const std::string& text) {
        const HostValue args[] = {text};
        std::string units;
        // Java answers with plain hex digits, so what arrived can be read without trusting the
        // conversion of special characters on the way back.
        EXPECT_TRUE(routine.callString({PROBE, "codeUnits", TEXT_TO_TEXT}, args, units));
        return units;
    }

    // The UTF-8 the game receives for a Java string made of `units`.
    std::string textFromJava(const std::string& units) {
        const HostValue args[] = {units};
        std::string text;
        EXPECT_TRUE(routine.callString({PROBE, "fromCodeUnits", TEXT_TO_TEXT}, args, text));
        return text;
    }

    // The VM pointer is read when the fixture is constructed, so the JVM has to be running before
    // that.
    eng::JniHostCallRoutine routine{JvmEnvironment::vm()};
    eng::LogCapture log;
};

TEST_F(JniHostCallRoutineTest, EachKindOfCallCarriesItsArgumentsAndAnswer) {
    // The order follows the signature (ILjava/lang/String;Z)V: int, text, boolean. The probe joins
    // what it received with bars, so a swapped or damaged argument shows in the text.
    const HostValue mixed[] = {std::int32_t{-7}, std::string("a&b ü"), true};
    EXPECT_TRUE(routine.callVoid({PROBE, "record", "(ILjava/lang/String;Z)V"}, mixed));
    EXPECT_EQ(callJavaText(PROBE, "takeLastCall"), "-7|a&b ü|true");

    for (std::int32_t number : {4, 3}) {
        const HostValue args[] = {number};
        // Begins with the wrong answer, false for 4 and true for 3, so the check passes only if
        // the call really writes the result.
        bool even = number % 2 != 0;
        EXPECT_TRUE(routine.callBool({PROBE, "isEven", "(I)Z"}, args, even));
        EXPECT_EQ(even, number % 2 == 0) << number;
    }

    const HostValue text[] = {std::string("设备-42")};
    std::string echoed;
    EXPECT_TRUE(routine.callString({PROBE, "echo", TEXT_TO_TEXT}, text, echoed));
    EXPECT_EQ(echoed, "设备-42");

    // The old content must be overwritten, which an initially empty string could not show.
    std::string none = "stale";
    EXPECT_TRUE(routine.callString({PROBE, "nothing", "()Ljava/lang/String;"}, {}, none));
    EXPECT_EQ(none, "") << "a null Java string is an empty text";
    EXPECT_TRUE(log.lines().empty());
}

// Serves both directions: in one test utf8 is the input and units the expected result, in the
// other it is the reverse. The units are UTF-16 code units as four hex digits, separated by
// spaces.
struct TextCase {
    const char* name;
    std::string utf8;
    std::string units;
};

TEST_F(JniHostCallRoutineTest, GameTextReachesJavaAsTheSameCharacters) {
    // U+1F600 lies beyond 16 bits: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give d83d
    // and whose lower ten bits 0x200 give de00. Malformed input is replaced, not refused: a
    // truncated E4 B8 becomes one fffd, while the three bytes of an encoded surrogate become
    // three.
    const TextCase cases[] = {
        {"empty", "", ""},
        {"two-byte", "\xC3\xBC", "00fc"},
        {"three-byte", "\xE4\xB8\xAD", "4e2d"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", "d83d de00"},
        {"embedded NUL", std::string("a\0b", 3), "0061 0000 0062"},
        {"truncated sequence", "\xE4\xB8", "fffd"},
        {"stray continuation",
         "\x80"
         "A",
         "fffd 0041"},
        {"overlong slash", "\xC0\xAF", "fffd fffd"},
        {"encoded surrogate", "\xED\xA0\x80", "fffd fffd fffd"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "fffd fffd fffd fffd"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(unitsInJava(c.utf8), c.units) << c.name;
    }
}

TEST_F(JniHostCallRoutineTest, JavaTextReachesTheGameAsWellFormedUtf8) {
    // Java strings may hold halves of surrogate pairs, which UTF-8 cannot express. Each lone half
    // becomes EF BF BD, and the order counts: d83d de00 is one character, while de00 d83d is two
    // lone halves and gives two replacements.
    const TextCase cases[] = {
        {"basic", "A\xE4\xB8\xAD", "0041 4e2d"},
        {"surrogate pair", "\xF0\x9F\x98\x80", "d83d de00"},
        {"NUL", std::string("\0", 1), "0000"},
        {"lone high surrogate",
         "\xEF\xBF\xBD"
         "A",
         "d83d 0041"},
        {"lone low surrogate at the end", "A\xEF\xBF\xBD", "0041 de00"},
        {"swapped pair", "\xEF\xBF\xBD\xEF\xBF\xBD", "de00 d83d"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(textFromJava(c.units), c.utf8) << c.name;
    }
}

struct FailureCase {
    const char* name;
    eng::HostMethod method;
    // Selects callVoid, callBool or callString independently of the signature, so a case can ask
    // for a result type that the method does not have.
    eng::HostType kind;
    std::vector<HostValue> args;
    // Only a part of the expected log line, since the rest may hold wording that comes from the
    // JVM.
    const char* logged;
};

// After each failure the call is inert, nothing stays pending in the JVM (checked JNI would
// report the next call otherwise) and the routine goes on working.
TEST_F(JniHostCallRoutineTest, FailedCallsAreLoggedAndLeaveNothingPending) {
    const FailureCase cases[] = {
        {"missing class",
         {"com/game/Missing", "run", "()V"},
         eng::HOST_TYPE_VOID,
         {},
         "host call failed: com/game/Missing.run()V (no such class"},
        {"missing method",
         {PROBE, "isReady", "()Z"},
         eng::HOST_TYPE_BOOL,
         {},
         "host call failed: com/game/test/HostProbe.isReady()Z (no such method"},
        {"wrong signature",
         {PROBE, "echo", "(I)Ljava/lang/String;"},
         eng::HOST_TYPE_STRING,
         {std::int32_t{1}},
         "com/game/test/HostProbe.echo(I)Ljava/lang/String; (no such method"},
        {"arguments unlike the signature",
         {PROBE, "isEven", "(I)Z"},
         eng::HOST_TYPE_BOOL,
         {true},
         "(given arguments (Z))"},
        {"a query asked as a void call",
         {PROBE, "isEven", "(I)Z"},
         eng::HOST_TYPE_VOID,
         {std::int32_t{2}},
         "(called for a result of type V)"},
        {"malformed signature",
         {PROBE, "echo", "(Ljava/lang/String"},
         eng::HOST_TYPE_STRING,
         {std::string("x")},
         "(malformed signature:"},
        {"void method throws",
         {PROBE, "fail", "()V"},
         eng::HOST_TYPE_VOID,
         {},
         "(the host threw java.lang.IllegalStateException: the host gave up)"},
        {"query throws",
         {PROBE, "failQuery", "()Z"},
         eng::HOST_TYPE_BOOL,
         {},
         "(the host threw java.lang.UnsupportedOperationException: no answer)"},
        {"text query throws",
         {PROBE, "failText", "()Ljava/lang/String;"},
         eng::HOST_TYPE_STRING,
         {},
         "(the host threw java.lang.IllegalArgumentException: no text)"},
    };
    for (const FailureCase& c : cases) {
        log.clear();
        // Both outputs start with a value a failed call must not leave behind: the flag has to
        // become false and the text empty.
        bool flag = true;
        std::string text = "stale";
        bool called = true;
        switch (c.kind) {
            case eng::HOST_TYPE_BOOL:
                called = routine.callBool(c.method, c.args, flag);
                EXPECT_FALSE(flag) << c.name;
                break;
            case eng::HOST_TYPE_STRING:
                called = routine.callString(c.method, c.args, text);
                EXPECT_EQ(text, "") << c.name;
                break;
            default:
                called = routine.callVoid(c.method, c.args);
                break;
        }
        EXPECT_FALSE(called) << c.name;
        // Exactly one line is wanted per failure, and the test must stop here otherwise, because
        // lines()[0] is read next.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos)
            << c.name << ": " << log.lines()[0];
        EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck()) << c.name;

        // An ordinary call straight after the failure shows that the routine still works.
        const HostValue args[] = {std::string("still")};
        std::string echoed;
        EXPECT_TRUE(routine.callString({PROBE, "echo", TEXT_TO_TEXT}, args, echoed)) << c.name;
        EXPECT_EQ(echoed, "still") << c.name;
    }
}

// Checked JNI warns once a thread holds more local references than it has room for, so a leak
// of even one reference per call (a successful one or a failed one) shows within the loop.
TEST_F(JniHostCallRoutineTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // Two of the three calls in each pass fail on purpose, which would print 400 lines over the
    // loop. The output is switched on again at the end.
    eng::setLogToStandardError(false);
    for (int i = 0; i < 200; ++i) {
        const HostValue args[] = {std::to_string(i)};
        std::string echoed;
        ASSERT_TRUE(routine.callString({PROBE, "echo", TEXT_TO_TEXT}, args, echoed));
        ASSERT_EQ(echoed, std::to_string(i));
        // A pass covers three ways out of the routine: a text answer, a method that is not found
        // and a method that throws. The loop does not look for leaks itself; the JVM's warning is
        // picked up in JvmTest::TearDown.
        bool ready = false;
        EXPECT_FALSE(routine.callBool({PROBE, "missingQuery", "()Z"}, {}, ready));
        EXPECT_FALSE(routine.callVoid({PROBE, "fail", "()V"}, {}));
    }
    eng::setLogToStandardError(true);
}

TEST_F(JniHostCallRoutineTest, ThreadTheJvmDoesNotKnowIsAttachedForTheCall) {
    std::string echoed;
    bool called = false;
    std::thread worker([&] {
        const HostValue args[] = {std::string("from a worker")};
        called = routine.callString({PROBE, "echo", TEXT_TO_TEXT}, args, echoed);
    });
    // Joining makes the worker's writes to called and echoed visible here, so they need no lock
    // and the expectations run on the test's own thread.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(echoed, "from a worker");
}

TEST_F(JniHostCallRoutineTest, PreloadingFindsOnlyClassesThatExist) {
    EXPECT_TRUE(routine.preloadClass(PROBE));
    EXPECT_FALSE(routine.preloadClass("com/game/Missing"));
    EXPECT_TRUE(log.contains("com/game/Missing"));
    // A failed class lookup raises a Java exception, which must be cleared before preloadClass
    // returns.
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());
}

}  // namespace
