package com.game.test;

/** Static methods with which the tests of the JNI call routine check each kind of call. */
public final class HostProbe {
    private static String lastCall = "";

    private HostProbe() {}

    /** What the previous recording call received, then forgets it. */
    public static String takeLastCall() {
        String last = lastCall;
        lastCall = "";
        return last;
    }

    public static void record(int number, String text, boolean flag) {
        lastCall = number + "|" + text + "|" + flag;
    }

    public static String echo(String text) {
        return text;
    }

    /** The UTF-16 code units of the text in hex, to see exactly what crossed the bridge. */
    public static String codeUnits(String text) {
        StringBuilder units = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            if (i > 0) {
                units.append(' ');
            }
            units.append(String.format("%04x", (int) text.charAt(i)));
        }
        return units.toString();
    }

    /** A string from code units given in hex, including ones Java allows but UTF-8 cannot hold. */
    public static String fromCodeUnits(String hex) {
        StringBuilder text = new StringBuilder();
        for (String unit : hex.trim().split(" ")) {
            if (!unit.isEmpty()) {
                text.append((char) Integer.parseInt(unit, 16));
            }
        }
        return text.toString();
    }

    public static boolean isEven(int number) {
        return number % 2 == 0;
    }

    public static String nothing() {
        return null;
    }

    public static void fail() {
        throw new IllegalStateException("the host gave up");
    }

    public static boolean failQuery() {
        throw new UnsupportedOperationException("no answer");
    }

    public static String failText() {
        throw new IllegalArgumentException("no text");
    }
}
