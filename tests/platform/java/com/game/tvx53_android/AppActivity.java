package com.game.tvx53_android;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the host activity in tests: every static method the game calls records the call
 * (name and argument) and answers what the test set beforehand.
 */
public final class AppActivity {
    public static String deviceId = "";
    public static String versionName = "";
    public static boolean adSdkReady = false;

    private static final List<String> calls = new ArrayList<>();

    private AppActivity() {}

    /** The calls since the previous take, one per line, oldest first. */
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static String getDeviceID() {
        record("getDeviceID");
        return deviceId;
    }

    public static String getAppVersionName() {
        record("getAppVersionName");
        return versionName;
    }

    public static boolean isAdSdkReady() {
        record("isAdSdkReady");
        return adSdkReady;
    }

    public static void loadAllAds() {
        record("loadAllAds");
    }

    public static void showBanner() {
        record("showBanner");
    }

    public static void showGameOverAd() {
        record("showGameOverAd");
    }

    public static void share(int score) {
        record("share " + score);
    }

    public static void submitScoreToLeaderBoard(int score) {
        record("submitScoreToLeaderBoard " + score);
    }

    public static void rate() {
        record("rate");
    }

    public static void vibrate() {
        record("vibrate");
    }
}
