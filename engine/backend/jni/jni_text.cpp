/*
 * Moves text across JNI as counted UTF-16 units and turns Java exceptions into text. Both
 * conversions use takeJavaException to log and clear a failure, so it must not depend on them in
 * turn.
 */
#include "engine/backend/jni/jni_text.h"

#include "engine/backend/jni/utf16.h"
#include "engine/core/log.h"

namespace eng {

std::string jstringToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    jsize length = env->GetStringLength(text);
    // GetStringRegion copies into this buffer, so there are no JVM-owned characters to release.
    std::u16string units(std::size_t(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        logf("a Java string could not be read: %s", takeJavaException(env).c_str());
        return {};
    }
    return utf16ToUtf8(units);
}

jstring utf8ToJstring(JNIEnv* env, std::string_view text) {
    std::u16string units = utf8ToUtf16(text);
    // The length is passed explicitly, so a NUL inside the text does not cut it short.
    jstring made =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    if (made == nullptr) {
        logf("a Java string of %zu bytes could not be made: %s", text.size(),
             takeJavaException(env).c_str());
    }
    return made;
}

std::string takeJavaException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) {
        return {};
    }
    // Must come before the lookups below, as JNI forbids them while an exception is pending.
    env->ExceptionClear();
    std::string description = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString != nullptr) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString itself may throw; then the generic description stands.
        if (!env->ExceptionCheck() && text != nullptr) {
            // Read directly, since jstringToUtf8 calls this function when it fails.
            jsize length = env->GetStringLength(text);
            std::u16string units(std::size_t(length), u'\0');
            env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
            // An empty text keeps the generic phrase, so "" is left to mean that no exception was
            // pending.
            if (!units.empty()) {
                description = utf16ToUtf8(units);
            }
        }
        if (text != nullptr) {
            env->DeleteLocalRef(text);
        }
    }
    // Clears whatever the lookups or toString threw.
    env->ExceptionClear();
    if (throwable != nullptr) {
        env->DeleteLocalRef(throwable);
    }
    env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace eng
