package vesu.testhost;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the JNI test build of the native library and drives the engine's JNI
 * support through it. Prints one line per check; exits 1 when any fails.
 * On success main returns normally, so the JVM only ends once every thread
 * that native code attached has been detached again.
 */
public final class JniTestHost {
    static native boolean vmRecorded();
    static native boolean lookUp(String classPath, String method, String signature, String tag);
    static native void callRecord(String text);
    static native boolean callAnswer(String question);
    static native boolean callFromNativeThread(String text);
    static native boolean envWithVersion(int version);
    static native String roundTrip(String text);
    static native byte[] utf8Of(String text);
    static native String fromUtf8(byte[] bytes);
    static native String[] takeAndroidLog();

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "PASS: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    private static void checkLog(String what, String... expected) {
        List<String> lines = Arrays.asList(takeAndroidLog());
        boolean ok = lines.equals(Arrays.asList(expected));
        check(ok, what + (ok ? "" : " (log was " + lines + ")"));
    }

    public static void main(String[] args) {
        System.load(System.getProperty("vesu.library"));
        check(vmRecorded(), "JNI_OnLoad recorded the Java VM");

        check(lookUp("vesu/testhost/Recorder", "record", "(Ljava/lang/String;)V", "TestHost"),
              "an existing static method is found");
        checkLog("a successful lookup logs nothing");

        check(!lookUp("vesu/testhost/Recorder", "noSuchMethod", "()V", "TestHost"), "a missing method is not found");
        check(!lookUp("vesu/testhost/Recorder", "record", "(I)V", "TestHost"), "a wrong signature is not found");
        checkLog("a missing method logs its name with the caller's tag",
                 "D/TestHost: Failed to find static method id of noSuchMethod",
                 "D/TestHost: Failed to find static method id of record");

        check(!lookUp("com/kavro/vesutarvok/NoSuchHost", "stopMedia", "()V", "ZvMediaPlayerJNI"),
              "a missing class is not found");
        checkLog("a missing class logs its path", "D/ZvMediaPlayerJNI: Failed to find class of com/kavro/vesutarvok/NoSuchHost");

        check(!envWithVersion(0x00090009), "an unknown JNI version gives no environment");
        checkLog("an unknown JNI version logs both lines", "D/TestHost: JNI interface version 9.9 not supported",
                 "D/TestHost: Failed to get the environment using GetEnv()");
        check(envWithVersion(0x00010006), "JNI 1.6 gives an environment");

        callRecord("hello");
        check(callAnswer("yes please") && !callAnswer("no thanks"), "a boolean result comes back");
        check(Recorder.takeCalls().equals(Arrays.asList("record(hello)", "answer(yes please)", "answer(no thanks)")),
              "the static methods were called with their arguments");

        String[] texts = {"", "Tarvok", "Ñoño – bahasa", "日本語", "emoji 😀🎵", "nul\u0000inside", "\uFFFF"};
        for (String text : texts) {
            check(text.equals(roundTrip(text)), "round trip of \"" + text + "\"");
            check(Arrays.equals(text.getBytes(StandardCharsets.UTF_8), utf8Of(text)), "standard UTF-8 of \"" + text + "\"");
            check(text.equals(fromUtf8(text.getBytes(StandardCharsets.UTF_8))), "Java string from UTF-8 \"" + text + "\"");
        }
        check("\uFFFD".equals(roundTrip("\uD83D")), "an unpaired surrogate becomes U+FFFD");
        check("a\uFFFDb".equals(fromUtf8(new byte[] {'a', (byte) 0x80, 'b'})), "malformed UTF-8 becomes U+FFFD");

        check(callFromNativeThread("from a native thread"), "a native thread gets an environment");
        check(Recorder.takeCalls().equals(Arrays.asList("record(from a native thread)")), "the native thread called Java");
        Thread attached = Recorder.lastCaller();
        check(attached != null && attached != Thread.currentThread(), "the call came from another thread");
        check(attached != null && !attached.isAlive(), "the native thread was detached when it ended");
        checkLog("the native thread logged nothing");

        System.out.println(failures == 0 ? "JniTestHost: all checks passed" : "JniTestHost: " + failures + " failed");
        if (failures != 0) System.exit(1);
    }
}
