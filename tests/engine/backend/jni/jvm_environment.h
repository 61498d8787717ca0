// A real JVM for the tests of the JNI bridge: started once per test process with the test
// classes on its class path and checked JNI (-Xcheck:jni), never destroyed (a process gets only
// one). JvmTest fails a test after which the JVM complained about the JNI use it saw.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <string_view>

class JvmEnvironment : public ::testing::Environment {
  public:
    explicit JvmEnvironment(std::string classPath) : classPath_(std::move(classPath)) {}
    void SetUp() override;

    static JavaVM* vm();
    static JNIEnv* env();
    // What the JVM printed since the previous call (checked-JNI warnings among it).
    static std::string takeMessages();

  private:
    std::string classPath_;
};

class JvmTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Static members of the test classes, reached with plain JNI so that the code under test is not
// also the tool that checks it. Each fails the running test when the member is missing or
// throws.
std::string callJavaText(const char* className, const char* method);
void callJavaVoid(const char* className, const char* method);
void callJavaWithInt(const char* className, const char* method, jint value);
void callJavaWithText(const char* className, const char* method, std::string_view value);
jint callJavaInt(const char* className, const char* method);
void setJavaText(const char* className, const char* field, std::string_view value);
void setJavaBool(const char* className, const char* field, bool value);
