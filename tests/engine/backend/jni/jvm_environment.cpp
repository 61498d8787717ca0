/*
 * Starts the JVM for the tests and offers small helpers that reach static Java members. What the
 * JVM prints goes through keepMessage into one buffer; JvmTest empties it before a test and
 * expects it to be empty afterwards, which turns a checked-JNI warning into a test failure. The
 * call and field helpers share one path: find the class, find the member, run the given function,
 * check for an exception and release the class reference.
 */
#include "tests/engine/backend/jni/jvm_environment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/backend/jni/jni_text.h"

namespace {

JavaVM* theVm = nullptr;
// Guards messages, since the JVM may print from threads other than the one running the test.
std::mutex messagesMutex;
std::string messages;

// Takes the place of the JVM's vfprintf. A message longer than 2047 characters is cut to fit line,
// while the returned length is that of the full text. The lock is taken only for the append.
jint JNICALL keepMessage(FILE*, const char* format, va_list args) {
    char line[2048] = {};
    int length = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(messagesMutex);
    messages += line;
    return length;
}

// Fails the test and clears the exception, so that one bad call does not poison the next.
bool checkJava(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return true;
    }
    ADD_FAILURE() << what << " threw " << eng::takeJavaException(env);
    return false;
}

// Returns a local reference that the caller has to delete, or null after failing the test. The
// exception left by a failed FindClass is cleared first, because few JNI calls are allowed while
// one is pending.
jclass findTestClass(JNIEnv* env, const char* className) {
    jclass cls = env->FindClass(className);
    checkJava(env, className);
    if (cls == nullptr) {
        ADD_FAILURE() << "no test class " << className;
    }
    return cls;
}

// A method id is not a reference, so there is nothing to release. Null means that the failure has
// already been reported.
jmethodID findStatic(JNIEnv* env, jclass cls, const char* method, const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!checkJava(env, method) || id == nullptr) {
        ADD_FAILURE() << "no static method " << method << signature;
        return nullptr;
    }
    return id;
}

// Runs call only if both class and method were found. Otherwise the test has already failed and
// the caller keeps its initial value. An exception thrown by the Java method is checked here, so
// the functions passed in can leave it pending.
template <class Call>
void withStatic(const char* className, const char* method, const char* signature, Call call) {
    JNIEnv* env = JvmEnvironment::env();
    jclass cls = findTestClass(env, className);
    if (cls == nullptr) {
        return;
    }
    if (jmethodID id = findStatic(env, cls, method, signature)) {
        call(env, cls, id);
        checkJava(env, method);
    }
    env->DeleteLocalRef(cls);
}

// The counterpart for fields, with the exception check after the lookup: a missing field raises
// one, and it must be gone before the next JNI call.
template <class Set>
void withStaticField(const char* className, const char* field, const char* signature, Set set) {
    JNIEnv* env = JvmEnvironment::env();
    jclass cls = findTestClass(env, className);
    if (cls == nullptr) {
        return;
    }
    jfieldID id = env->GetStaticFieldID(cls, field, signature);
    if (checkJava(env, field) && id != nullptr) {
        set(env, cls, id);
    } else {
        ADD_FAILURE() << "no static field " << field;
    }
    env->DeleteLocalRef(cls);
}

}  // namespace

void JvmEnvironment::SetUp() {
    // A second SetUp in the same process, as with repeated test runs, keeps the JVM that is
    // already there.
    if (theVm != nullptr) {
        return;
    }
    // The option below points into this string, so it must live until JNI_CreateJavaVM has
    // returned.
    std::string classPathOption = "-Djava.class.path=" + classPath_;
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // The JVM leaves the process's signals alone (the sanitizers and gtest keep theirs).
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepMessage)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    // An option the JVM does not know makes the start fail, so checked JNI cannot be dropped
    // unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&env), &args);
    ASSERT_EQ(status, JNI_OK) << "the JVM did not start; its messages: " << takeMessages();
}

JavaVM* JvmEnvironment::vm() {
    return theVm;
}

// Gives the environment of the calling thread only. It does not attach a thread, so one unknown to
// the JVM gets null, as does a call made before the start.
JNIEnv* JvmEnvironment::env() {
    JNIEnv* env = nullptr;
    if (theVm == nullptr ||
        theVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) {
        return nullptr;
    }
    return env;
}

std::string JvmEnvironment::takeMessages() {
    std::lock_guard lock(messagesMutex);
    // Reading and emptying happen under one lock, so a message that arrives meanwhile is kept for
    // the next call.
    return std::exchange(messages, {});
}

void JvmTest::SetUp() {
    ASSERT_NE(JvmEnvironment::env(), nullptr) << "no JVM on this thread";
    // Drops what was printed before this test, such as start-up messages, so that TearDown judges
    // this test alone.
    JvmEnvironment::takeMessages();
}

void JvmTest::TearDown() {
    EXPECT_EQ(JvmEnvironment::takeMessages(), "") << "the JVM complained about the JNI use";
}

std::string callJavaText(const char* className, const char* method) {
    std::string text;
    withStatic(className, method, "()Ljava/lang/String;",
               [&](JNIEnv* env, jclass cls, jmethodID id) {
                   auto answer = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
                   // After an exception there is no usable answer, and converting it would make
                   // JNI calls with the exception pending. It is left for withStatic to report,
                   // and the result stays empty.
                   if (!env->ExceptionCheck()) {
                       text = eng::jstringToUtf8(env, answer);
                   }
                   if (answer != nullptr) {
                       env->DeleteLocalRef(answer);
                   }
               });
    return text;
}

void callJavaVoid(const char* className, const char* method) {
    withStatic(className, method, "()V",
               [](JNIEnv* env, jclass cls, jmethodID id) { env->CallStaticVoidMethod(cls, id); });
}

void callJavaWithInt(const char* className, const char* method, jint value) {
    withStatic(className, method, "(I)V", [&](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id, value);
    });
}

void callJavaWithText(const char* className, const char* method, std::string_view value) {
    withStatic(className, method, "(Ljava/lang/String;)V",
               [&](JNIEnv* env, jclass cls, jmethodID id) {
                   jstring text = eng::utf8ToJstring(env, value);
                   env->CallStaticVoidMethod(cls, id, text);
                   // Deleting a local reference is allowed while an exception is pending, so this
                   // is correct even if the method threw.
                   env->DeleteLocalRef(text);
               });
}

jint callJavaInt(const char* className, const char* method) {
    jint answer = 0;
    withStatic(className, method, "()I", [&](JNIEnv* env, jclass cls, jmethodID id) {
        answer = env->CallStaticIntMethod(cls, id);
    });
    return answer;
}

// The JVM is shared by the whole process, so a value set here remains for later tests until it is
// set again.
void setJavaText(const char* className, const char* field, std::string_view value) {
    withStaticField(className, field, "Ljava/lang/String;",
                    [&](JNIEnv* env, jclass cls, jfieldID id) {
                        jstring text = eng::utf8ToJstring(env, value);
                        env->SetStaticObjectField(cls, id, text);
                        // The static field holds its own reference to the string, so the local one
                        // can go.
                        env->DeleteLocalRef(text);
                    });
}

void setJavaBool(const char* className, const char* field, bool value) {
    withStaticField(className, field, "Z", [&](JNIEnv* env, jclass cls, jfieldID id) {
        env->SetStaticBooleanField(cls, id, value ? JNI_TRUE : JNI_FALSE);
    });
}
