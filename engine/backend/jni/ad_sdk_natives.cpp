/*
 * Passes advertising events from Java to the handlers of the host layer and binds these functions
 * to their Java class. Each callback turns its JNI arguments into plain C++ values and forwards
 * them at once, keeping no state between calls; the two interstitial events for loading and
 * closing are accepted and dropped. Where binding by hand is needed, registration has to succeed
 * before Java calls any of these methods.
 */
#include "engine/backend/jni/ad_sdk_natives.h"

#include <iterator>
#include <string>

#include "engine/backend/jni/jni_text.h"
#include "engine/core/log.h"
#include "engine/host/advertising_events.h"

namespace {

// The host's advertising class, whose native methods these are (their names spell it).
constexpr const char* AD_SDK_CLASS = "com/game/ad/AdSDK";

}  // namespace

extern "C" {

// The body is empty, but the function has to exist: the registration table takes its address, and
// a Java call to an unbound native method throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialLoaded(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialClosed(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialShowedToJni(JNIEnv* env, jclass,
                                                                      jstring name) {
    // The Java string is converted before it is passed on, since its local reference is valid only
    // until this call returns.
    eng::hostInterstitialShown(eng::jstringToUtf8(env, name));
}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialClickedToJni(JNIEnv*, jclass) {
    eng::hostInterstitialClicked();
}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedShowedToJni(JNIEnv* env, jclass,
                                                                  jstring name) {
    eng::hostRewardedShown(eng::jstringToUtf8(env, name));
}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedClickedToJni(JNIEnv*, jclass) {
    eng::hostRewardedClicked();
}

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedClosed(JNIEnv*, jclass, jint outcome) {
    // The integer is reduced to a yes or no: 1 and above give true, 0 and negative values give
    // false.
    eng::hostRewardedClosed(outcome >= 1);
}
}

namespace eng {

bool registerAdSdkNatives(JNIEnv* env) {
    // Each name and signature must match a native method declared in the Java class, or
    // RegisterNatives fails. The casts are there because some JNI headers declare these fields as
    // plain char pointers.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("interstitialLoaded"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_interstitialLoaded)},
        {const_cast<char*>("interstitialClosed"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_interstitialClosed)},
        {const_cast<char*>("interstitialShowedToJni"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_interstitialShowedToJni)},
        {const_cast<char*>("interstitialClickedToJni"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_interstitialClickedToJni)},
        {const_cast<char*>("rewardedShowedToJni"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_rewardedShowedToJni)},
        {const_cast<char*>("rewardedClickedToJni"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_rewardedClickedToJni)},
        {const_cast<char*>("rewardedClosed"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_game_ad_AdSDK_rewardedClosed)},
    };
    // A failed lookup returns null and leaves a Java exception pending, whose text goes into the
    // log line.
    jclass cls = env->FindClass(AD_SDK_CLASS);
    if (cls == nullptr) {
        logf("the advertising callbacks are not bound: no class %s (%s)", AD_SDK_CLASS,
             takeJavaException(env).c_str());
        return false;
    }
    jint status = env->RegisterNatives(cls, methods, jint(std::size(methods)));
    // The class reference is released before the status is checked, so both outcomes free it. JNI
    // allows this call even while an exception is pending.
    env->DeleteLocalRef(cls);
    if (status != JNI_OK) {
        logf("the advertising callbacks are not bound to %s: %s", AD_SDK_CLASS,
             takeJavaException(env).c_str());
        return false;
    }
    return true;
}

}  // namespace eng
