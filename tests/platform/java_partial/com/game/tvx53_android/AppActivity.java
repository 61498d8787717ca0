package com.game.tvx53_android;

/**
 * A host activity of an older app that lacks some of the methods the game calls: the version
 * name, the advertising readiness and vibration are missing.
 */
public final class AppActivity {
    private static int banners = 0;

    private AppActivity() {}

    public static String getDeviceID() {
        return "old-device";
    }

    public static void showBanner() {
        ++banners;
    }

    public static int takeBanners() {
        int shown = banners;
        banners = 0;
        return shown;
    }
}
