package com.kavro.vesutarvok;

import java.util.ArrayList;
import java.util.List;
import org.vesu.engine.VesuActivity;

/**
 * A stand-in for the book's host activity: the static methods the native side
 * calls, each recorded with its arguments, over a one-file player model
 * (play starts it, stop and unload end it, the volume is what was set) and
 * settable answers for the two queries; and the native callbacks through
 * which the host reports the user's actions.
 */
public final class TarvokWexa extends VesuActivity {
    private static final List<String> calls = new ArrayList<>();
    private static boolean playing = false;
    private static float volume = 1.0f;
    private static boolean throwOnNext = false;
    private static boolean appInstalled = false;
    private static boolean recordExists = false;

    public TarvokWexa() {}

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

    public static synchronized void quitQuestionAndroid(String text) {
        record("quitQuestionAndroid(" + text + ")");
    }

    public static synchronized void openURL(String url) {
        record("openURL(" + url + ")");
    }

    public static synchronized void openApp(String packageName) {
        record("openApp(" + packageName + ")");
    }

    public static synchronized boolean isAppInstalled(String packageName) {
        record("isAppInstalled(" + packageName + ")");
        return appInstalled;
    }

    public static synchronized void showDatePicker(String text) {
        record("showDatePicker(" + text + ")");
    }

    public static synchronized void dismissDatePicker(String text) {
        record("dismissDatePicker(" + text + ")");
    }

    public static synchronized void showRecordButton(String text) {
        record("showRecordButton(" + text + ")");
    }

    public static synchronized void initRecord(String text) {
        record("initRecord(" + text + ")");
    }

    public static synchronized void startRecord(String text) {
        record("startRecord(" + text + ")");
    }

    public static synchronized void stopRecord(String text) {
        record("stopRecord(" + text + ")");
    }

    public static synchronized void playRecord(String text) {
        record("playRecord(" + text + ")");
    }

    public static synchronized void stopPlayRecord(String text) {
        record("stopPlayRecord(" + text + ")");
    }

    public static synchronized boolean checkRecord(String text) {
        record("checkRecord(" + text + ")");
        return recordExists;
    }

    /** What isAppInstalled and checkRecord answer from now on. */
    public static synchronized void setAnswers(boolean installed, boolean recorded) {
        appInstalled = installed;
        recordExists = recorded;
    }

    /** The user answered the quit question with yes. */
    public native void quitEngineCallback();
    /** The date picker's choice, as the host writes it. */
    public native void changeDateValue(String date);
    /** The greeting finished playing. */
    public native void playRecordFinished();
    /** The record menu's "record again". */
    public native void startRecordFromMenu();
    /** The record menu's "delete" (the host deleted the file first). */
    public native void deleteRecordFromMenu();
    /** The rendering surface was created (the first time too). */
    public native void reloadCache();

    /** The calls since the last take, oldest first. */
    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
