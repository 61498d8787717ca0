// Starts the JVM of this test program with the classes its build put on TAVOLIN_TEST_CLASS_PATH,
// and tells the sanitizers about the JVM, so that the program runs the same under CTest and by
// hand.
#include "tests/engine/backend/jni/jvm_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const jvm =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment(TAVOLIN_TEST_CLASS_PATH));

}  // namespace

// HotSpot uses SIGSEGV for its own checks, so AddressSanitizer must leave the signal to it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// The JVM is never destroyed: what it and its libraries allocated is still held at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n"
           "leak:libzip.so\n"
           "leak:libjimage.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n";
}
