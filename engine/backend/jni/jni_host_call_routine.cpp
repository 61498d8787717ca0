/*
 * Carries a host call through JNI in stages, each of which logs its own failure and ends the call.
 * The signature, result type and arguments are compared first, without touching the JVM. Then the
 * thread gets its environment, the class comes from the kept references or a fresh lookup, and the
 * static method is called inside a local reference frame. The kept classes are shared by calls and
 * preloading, and are released by the destructor.
 */
#include "engine/backend/jni/jni_host_call_routine.h"

#include <vector>

#include "engine/backend/jni/jni_text.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Room for the class, the converted arguments and the answer: every local reference of one call
// lives in its own frame, popped before the call returns.
constexpr jint LOCAL_FRAME_BASE = 4;

// Detaches a thread that the routine attached when the thread ends, so that the JVM does not
// keep a Java thread for it.
struct AttachedThread {
    // Set only after this code attached the thread itself. Threads that Java started or others
    // attached keep null here and are not detached.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
// One per thread, so its destructor runs on the very thread that has to detach.
thread_local AttachedThread attachedThread;

// Writes the types actually given in the style of a signature, for the log; no arguments give
// "()".
std::string givenCodes(std::span<const HostValue> args) {
    std::string codes = "(";
    for (const HostValue& arg : args) {
        codes += hostTypeCode(hostTypeOf(arg));
    }
    return codes + ")";
}

}  // namespace

JniHostCallRoutine::~JniHostCallRoutine() {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        // A thread the JVM does not know cannot release references; they go with the process.
        return;
    }
    for (auto& [name, cls] : classes_) {
        env->DeleteGlobalRef(cls);
    }
}

// Asks for the current environment first and attaches only a thread the JVM reports as detached.
// Any other status, such as an unsupported version, counts as a failure.
JNIEnv* JniHostCallRoutine::environment(const HostMethod& method) {
    JNIEnv* env = nullptr;
    jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        status = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
        if (status == JNI_OK) {
            attachedThread.vm = vm_;
        }
    }
    if (status != JNI_OK || env == nullptr) {
        logHostCallFailure(method, "this thread cannot reach the JVM");
        return nullptr;
    }
    return env;
}

jclass JniHostCallRoutine::findClass(JNIEnv* env, const HostMethod& method) {
    auto kept = classes_.find(method.className);
    if (kept != classes_.end()) {
        return kept->second;
    }
    // FindClass needs a NUL-terminated name; the copy is made only on a miss and then becomes the
    // map key.
    std::string name(method.className);
    jclass local = env->FindClass(name.c_str());
    if (local == nullptr) {
        std::string thrown = takeJavaException(env);
        logHostCallFailure(method, thrown.empty() ? "no such class" : "no such class: " + thrown);
        return nullptr;
    }
    // A local reference is valid only on this thread and until control returns to Java, so the map
    // must hold a global one.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global == nullptr) {
        logHostCallFailure(method, "the class cannot be kept: " + takeJavaException(env));
        return nullptr;
    }
    classes_.emplace(std::move(name), global);
    return global;
}

bool JniHostCallRoutine::preloadClass(const std::string& className) {
    // The lookup needs only the class name; the empty method name and signature just fill the
    // record used for logging.
    HostMethod probe{className, "", ""};
    JNIEnv* env = environment(probe);
    return env != nullptr && findClass(env, probe) != nullptr;
}

bool JniHostCallRoutine::call(const HostMethod& method, std::span<const HostValue> args,
                              HostType callType, HostValue& result) {
    HostSignature signature;
    std::string problem;
    if (!parseHostSignature(method.signature, signature, problem)) {
        logHostCallFailure(method, "malformed signature: " + problem);
        return false;
    }
    if (signature.result != callType) {
        logHostCallFailure(method,
                           "called for a result of type " + std::string(hostTypeCode(callType)));
        return false;
    }
    // The counts are compared first, so the loop cannot index past the signature's arguments.
    bool argsMatch = args.size() == signature.arguments.size();
    for (std::size_t i = 0; argsMatch && i < args.size(); ++i) {
        argsMatch = hostTypeOf(args[i]) == signature.arguments[i];
    }
    if (!argsMatch) {
        logHostCallFailure(method, "given arguments " + givenCodes(args));
        return false;
    }

    JNIEnv* env = environment(method);
    if (env == nullptr) {
        return false;
    }
    jclass cls = findClass(env, method);
    if (cls == nullptr) {
        return false;
    }
    // Two arguments ask for room for 6 references. The class is a global reference and needs no
    // place in the frame. When the push fails there is no frame to pop, so returning here is
    // correct.
    if (env->PushLocalFrame(LOCAL_FRAME_BASE + jint(args.size())) != JNI_OK) {
        logHostCallFailure(method, "no room for local references: " + takeJavaException(env));
        return false;
    }
    bool called = false;
    std::string name(method.name);
    std::string sig(method.signature);
    // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
    // calls.
    jmethodID id = env->GetStaticMethodID(cls, name.c_str(), sig.c_str());
    if (id == nullptr) {
        std::string thrown = takeJavaException(env);
        logHostCallFailure(method, thrown.empty() ? "no such method" : "no such method: " + thrown);
    } else {
        // The "A" call variants take the arguments as an array, so their number can be decided at
        // run time.
        std::vector<jvalue> values(args.size());
        bool converted = true;
        for (std::size_t i = 0; converted && i < args.size(); ++i) {
            if (const auto* number = std::get_if<std::int32_t>(&args[i])) {
                values[i].i = *number;
            } else if (const auto* flag = std::get_if<bool>(&args[i])) {
                values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
            } else {
                values[i].l = utf8ToJstring(env, std::get<std::string>(args[i]));
                // Stops at the first string the JVM refuses; utf8ToJstring has already logged and
                // cleared the cause.
                converted = values[i].l != nullptr;
            }
        }
        if (!converted) {
            logHostCallFailure(method, "an argument could not be converted");
        } else {
            jobject answer = nullptr;
            jboolean flag = JNI_FALSE;
            // JNI requires the call variant to fit the method's return type. The earlier check of
            // callType against the signature ensures that.
            if (callType == HOST_TYPE_BOOL) {
                flag = env->CallStaticBooleanMethodA(cls, id, values.data());
            } else if (callType == HOST_TYPE_STRING) {
                answer = env->CallStaticObjectMethodA(cls, id, values.data());
            } else {
                env->CallStaticVoidMethodA(cls, id, values.data());
            }
            // The answer of a call that threw is undefined, so it is read only after the check.
            std::string thrown = takeJavaException(env);
            // An empty text means that nothing was thrown, because takeJavaException describes
            // every exception with at least a generic phrase.
            called = thrown.empty();
            if (!called) {
                logHostCallFailure(method, "the host threw " + thrown);
            } else if (callType == HOST_TYPE_BOOL) {
                result = flag == JNI_TRUE;
            } else if (callType == HOST_TYPE_STRING) {
                // Converted inside the frame: the answer is a local reference too.
                result = jstringToUtf8(env, static_cast<jstring>(answer));
            }
        }
    }
    // Every path after the push ends here, failed ones included, so the frame is popped exactly
    // once.
    env->PopLocalFrame(nullptr);
    return called;
}

}  // namespace eng
