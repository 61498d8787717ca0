// The host call routine of the Android build (and of any process that embeds a JVM): each call
// finds the class by name and the static method by name and signature, converts the arguments,
// calls, and converts a returned string to UTF-8. Every local reference a call makes is released
// before it returns, and a Java exception never stays pending: it is cleared and logged, and the
// call then counts as failed.
#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "engine/host/host_call_routine.h"
#include "engine/host/host_signature.h"

namespace eng {

class JniHostCallRoutine final : public HostCallRoutine {
  public:
    // The JVM must outlive the routine. Calls are made on the caller's thread, which is attached
    // to the JVM if it is not yet, until it ends.
    explicit JniHostCallRoutine(JavaVM* vm) : vm_(vm) {}
    ~JniHostCallRoutine() override;
    JniHostCallRoutine(const JniHostCallRoutine&) = delete;
    JniHostCallRoutine& operator=(const JniHostCallRoutine&) = delete;

    // Looks the class up now and keeps it. On Android, a thread the JVM did not start finds only
    // system classes, so the app classes are looked up once from a thread that came from Java
    // (JNI_OnLoad); later calls from any thread then use the kept class.
    bool preloadClass(const std::string& className);

  private:
    // The checked call shared by the three kinds; on success `result` holds the answer of a
    // "Z" or a string method.
    bool call(const HostMethod& method, std::span<const HostValue> args, HostType callType,
              HostValue& result) override;
    JNIEnv* environment(const HostMethod& method);
    // A global reference kept for the life of the routine, or null with the failure logged.
    jclass findClass(JNIEnv* env, const HostMethod& method);

    JavaVM* vm_ = nullptr;
    std::map<std::string, jclass, std::less<>> classes_;
};

}  // namespace eng
