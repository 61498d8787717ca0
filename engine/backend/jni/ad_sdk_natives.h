// The native methods of the host's advertising class "com/game/ad/AdSDK": the host calls them
// on the engine's main thread when an advertisement was loaded, shown, clicked or closed, and
// they pass the news at once to the handlers the game installed with the host layer.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialLoaded(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialClosed(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialShowedToJni(JNIEnv* env, jclass cls,
                                                                      jstring name);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_interstitialClickedToJni(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedShowedToJni(JNIEnv* env, jclass cls,
                                                                  jstring name);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedClickedToJni(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_game_ad_AdSDK_rewardedClosed(JNIEnv* env, jclass cls, jint outcome);
}

namespace eng {

// Binds the methods above to the advertising class. A JVM finds them by their names only in a
// library it loaded itself; a process that embeds the JVM binds them with this. False (logged)
// when the class or one of its native methods is missing.
bool registerAdSdkNatives(JNIEnv* env);

}  // namespace eng
