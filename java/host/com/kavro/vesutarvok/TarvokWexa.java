package com.kavro.vesutarvok;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the book's host activity: the static methods the native side
 * calls, each recorded with its arguments, over a one-file player model
 * (play starts it, stop and unload end it, the volume is what was set).
 */
public final class TarvokWexa {
    private static final List<String> calls = new ArrayList<>();
    private static boolean playing = false;
    private static float volume = 1.0f;
    private static boolean throwOnNext = false;

    private TarvokWexa() {}

    private static void record(String call) {
        calls.add(call);
        if (throwOnNext) {
            throwOnNext = false;
            throw new IllegalStateException("host failure in " + call);
        }
    }

    /** The next call is recorded and then throws, as a failing host player would. */
    public static synchronized void throwOnNextCall() {
        throwOnNext = true;
    }

    public static synchronized void preloadMedia(String path) {
        record("preloadMedia(" + path + ")");
    }

    public static synchronized void unloadMedia() {
        record("unloadMedia()");
        playing = false;
    }

    public static synchronized void playMedia(String path, boolean loop) {
        record("playMedia(" + path + ", " + loop + ")");
        playing = true;
    }

    public static synchronized void stopMedia() {
        record("stopMedia()");
        playing = false;
    }

    public static synchronized void pauseMedia() {
        record("pauseMedia()");
    }

    public static synchronized void resumeMedia() {
        record("resumeMedia()");
    }

    public static synchronized void rewindMedia() {
        record("rewindMedia()");
    }

    public static synchronized boolean isMediaPlaying() {
        record("isMediaPlaying()");
        return playing;
    }

    public static synchronized float getMediaVolume() {
        record("getMediaVolume()");
        return volume;
    }

    public static synchronized void setMediaVolume(float value) {
        record("setMediaVolume(" + value + ")");
        volume = value;
    }

    public static synchronized void endMedia() {
        record("endMedia()");
        playing = false;
    }

    public static synchronized void closeLoadingDialog(String text) {
        record("closeLoadingDialog(" + text + ")");
    }

    /** The calls since the last take, oldest first. */
    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
