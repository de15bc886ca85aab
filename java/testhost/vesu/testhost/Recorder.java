package vesu.testhost;

import java.util.ArrayList;
import java.util.List;

/** Static methods that native code calls; each call is recorded for the checks. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static Thread lastCaller;

    private Recorder() {}

    public static synchronized void record(String text) {
        calls.add("record(" + text + ")");
        lastCaller = Thread.currentThread();
    }

    public static synchronized boolean answer(String question) {
        calls.add("answer(" + question + ")");
        lastCaller = Thread.currentThread();
        return question.startsWith("yes");
    }

    public static synchronized void noArguments() {
        calls.add("noArguments()");
        lastCaller = Thread.currentThread();
    }

    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized Thread lastCaller() {
        return lastCaller;
    }
}
