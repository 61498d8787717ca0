// Java strings as the game's UTF-8 text. The JVM's own "UTF" functions use modified UTF-8
// (a NUL and characters beyond the Basic Multilingual Plane come out differently), so the
// conversion goes through the UTF-16 code units instead.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace eng {

// A null string gives "". Leaves no exception pending.
std::string jstringToUtf8(JNIEnv* env, jstring text);
// A new local reference, or null (with the cause logged and cleared) when the JVM refuses it.
jstring utf8ToJstring(JNIEnv* env, std::string_view text);

// Clears a pending Java exception and returns its description ("java.lang.Error: why"), or ""
// when none was pending.
std::string takeJavaException(JNIEnv* env);

}  // namespace eng
