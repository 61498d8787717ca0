package com.game.ad;

/**
 * Stands in for the host's advertising library in tests: the on* methods play what the library
 * reports when an advertisement is loaded, shown, clicked or closed, by calling the game's
 * native callbacks as the real library would.
 */
public final class AdSDK {
    private AdSDK() {}

    public static native void interstitialLoaded();

    public static native void interstitialClosed();

    public static native void interstitialShowedToJni(String name);

    public static native void interstitialClickedToJni();

    public static native void rewardedShowedToJni(String name);

    public static native void rewardedClickedToJni();

    public static native void rewardedClosed(int outcome);

    public static void onInterstitialLoaded() {
        interstitialLoaded();
    }

    public static void onInterstitialShown(String name) {
        interstitialShowedToJni(name);
    }

    public static void onInterstitialClicked() {
        interstitialClickedToJni();
    }

    public static void onInterstitialClosed() {
        interstitialClosed();
    }

    public static void onRewardedShown(String name) {
        rewardedShowedToJni(name);
    }

    public static void onRewardedClicked() {
        rewardedClickedToJni();
    }

    public static void onRewardedClosed(int outcome) {
        rewardedClosed(outcome);
    }
}
