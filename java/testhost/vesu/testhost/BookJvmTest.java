package vesu.testhost;

import com.kavro.vesutarvok.TarvokWexa;
import com.kavro.vesutarvok.ZvMediaPlayer;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import java.awt.image.BufferedImage;
import java.nio.charset.StandardCharsets;
import javax.imageio.ImageIO;
import org.vesu.engine.VesuActivity;
import org.vesu.engine.VesuNative;

/**
 * Boots the book in a JVM through the JNI test build of libvesutarvok and the
 * engine's entries, as the phone's host does, and checks what reaches the
 * Java host. Run with the host class on the class path (argument "host") or
 * without it ("no-host"). Prints one line per check; exits 1 when any fails.
 *
 * System properties: vesu.library (the library to load), vesu.assets (the
 * built asset folder, standing in for the package's assets).
 */
public final class BookJvmTest {
    private static final String HOST_CLASS = "com/kavro/vesutarvok/TarvokWexa";
    private static final String MISSING_HOST_LINE = "D/ZvMediaPlayerJNI: Failed to find class of " + HOST_CLASS;
    private static final String ENGLISH_PAGE_1 = "sounds/voice/english/pg_01.mp3";
    private static final String BAHASA_PAGE_1 = "sounds/voice/bahasa/pg_01.mp3";
    private static final int ENGLISH_PAGE_1_ID = 72;
    private static final int BAHASA_PAGE_1_ID = 51;
    private static final int FRAMES_PER_SECOND = 60;
    /** The content size of ccbResources/UI/pic_default.png. */
    private static final String DEFAULT_PICTURE = "420 x 420";

    private static int failures = 0;
    private static final List<String> wholeLog = new ArrayList<>();

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "PASS: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    private static <T> void checkEquals(T expected, T actual, String what) {
        boolean ok = expected.equals(actual);
        check(ok, what + (ok ? "" : " (expected " + expected + ", got " + actual + ")"));
    }

    /** The log lines written since the last call. */
    private static List<String> freshLog() {
        List<String> lines = Arrays.asList(BookProbe.takeLog());
        wholeLog.addAll(lines);
        return lines;
    }

    private static long countLines(List<String> lines, String text) {
        return lines.stream().filter(line -> line.contains(text)).count();
    }

    private static List<String> linesTagged(List<String> lines, String tag) {
        return lines.stream().filter(line -> line.startsWith("D/" + tag + ": ")).collect(Collectors.toList());
    }

    private static void runFrames(int count) {
        for (int i = 0; i < count; ++i) VesuNative.nativeRender();
    }

    private static Path freshDataFolder() throws IOException {
        return Files.createTempDirectory("vesu-jvm-data-");
    }

    private static void removeFolder(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) Files.delete(path);
        }
    }

    public static void main(String[] args) throws IOException {
        boolean withHost = args.length == 0 || !args[0].equals("no-host");
        System.load(System.getProperty("vesu.library"));
        BookProbe.captureLogs();
        BookProbe.useFixedFrameStep(1.0 / FRAMES_PER_SECOND);
        checkLibraryEntry();

        Path data = freshDataFolder();
        BookProbe.useFolders(System.getProperty("vesu.assets"), data.toString());
        checkEquals(data.toString(), BookProbe.dataFolder(), "the data folder can be pointed elsewhere");
        try {
            if (withHost) runWithHost(data);
            else runWithoutHost();
        } catch (Throwable thrown) {
            check(false, "no exception reaches Java (" + thrown + ")");
        }
        removeFolder(data);

        if (failures != 0) {
            System.out.println("The book's log:");
            for (String line : wholeLog) System.out.println("  " + line);
        }
        System.out.println(failures == 0 ? "BookJvmTest: all checks passed" : "BookJvmTest: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void checkLibraryEntry() {
        check(BookProbe.vmRecorded(), "JNI_OnLoad recorded this Java VM");
        check(BookProbe.filesArePackaged(), "JNI_OnLoad switched the file utilities to the packaged layout");
        checkEquals("assets/" + ENGLISH_PAGE_1, BookProbe.fullPathOf(ENGLISH_PAGE_1), "an asset's full path is packaged");
        checkEquals("/data/data/com.kavro.vesutarvok", BookProbe.dataFolder(), "the data folder is the app's Android one");
        checkEquals(0x10004, BookProbe.libraryEntryVersion(), "JNI_OnLoad asks for JNI 1.4");
    }

    // ---- with the host class -------------------------------------------------------------------------------

    private static void runWithHost(Path data) {
        checkEntriesBeforeLaunch();
        checkLaunch();
        checkInput();  // while the splash waits: its touches only move the sparkle
        checkSplashHandsOver(data);
        checkNarration();
        checkHostExceptions();
        checkMediaPlayerCalls();
        checkLifecycle();
        checkSurfaceRecreated();
        checkHostCalls();
        checkDateCallback(data);
        checkRecordCallbacks();
        checkPhotoPicker(data);
        checkParameterArrays();
        checkReloadCache();
        check(countLines(wholeLog, "Failed to find") == 0, "no host lookup failed");
        checkQuit();
    }

    /** Each JNICalls method with the argument the test gives and what the host must record. */
    private static final String[][] HOST_CALLS = {
        {"quitQuestionAndroid", "ignored", "quitQuestionAndroid()"},
        {"closeLoadingDialog", "ignored", "closeLoadingDialog()"},
        {"openURL", "https://kavro.example/books?id=7&lang=id", "openURL(https://kavro.example/books?id=7&lang=id)"},
        {"openApp", "com.kavro.another", "openApp(com.kavro.another)"},
        {"isAppInstalled", "", "isAppInstalled()"},
        {"showDatePicker", "ignored", "showDatePicker()"},
        {"dismissDatePicker", "ignored", "dismissDatePicker()"},
        {"showRecordButton", "ignored", "showRecordButton()"},
        {"initRecord", "ignored", "initRecord()"},
        {"startRecord", "ignored", "startRecord()"},
        {"stopRecord", "ignored", "stopRecord()"},
        {"playRecord", "ignored", "playRecord()"},
        {"stopPlayRecord", "ignored", "stopPlayRecord()"},
        {"checkRecord", "ignored", "checkRecord()"},
    };

    private static void checkHostCalls() {
        TarvokWexa.takeCalls();
        for (String[] call : HOST_CALLS) {
            check(!BookProbe.callHost(call[0], call[1]), call[0] + " answers false while the host says no");
            checkEquals(List.of(call[2]), TarvokWexa.takeCalls(),
                        call[0] + " reaches its host method once, with its argument (\"\" where it takes none)");
        }
        TarvokWexa.setAnswers(true, true);
        check(BookProbe.callHost("isAppInstalled", "com.kavro.another") && BookProbe.callHost("checkRecord", ""),
              "isAppInstalled and checkRecord pass the host's true on");
        TarvokWexa.throwOnNextCall();
        check(!BookProbe.callHost("checkRecord", ""), "a query whose host method throws answers false");
        BookProbe.callHost("showDatePicker", "");
        checkEquals(List.of("isAppInstalled(com.kavro.another)", "checkRecord()", "checkRecord()", "showDatePicker()"),
                    TarvokWexa.takeCalls(), "the call after a throwing host method still reaches the host");
        checkEquals(List.of("D/JNICalls: Host method checkRecord threw; cleared"),
                    linesTagged(freshLog(), "JNICalls"), "the thrown exception is logged and cleared");
        TarvokWexa.setAnswers(false, false);
    }

    private static String settingsText(Path data) {
        try {
            return new String(Files.readAllBytes(data.resolve("settings.json")), StandardCharsets.UTF_8);
        } catch (IOException unreadable) {
            return "";
        }
    }

    private static void checkDateCallback(Path data) {
        TarvokWexa host = new TarvokWexa();
        host.changeDateValue("17 08 2019");
        checkEquals("17 08 2019", BookProbe.birthday(), "changeDateValue stores the date as the birthday");
        check(settingsText(data).contains("\"17 08 2019\""), "the birthday is saved at once");
        host.changeDateValue("x".repeat(10 * 1024));
        checkEquals("17 08 2019", BookProbe.birthday(), "a date of 10 KiB leaves the birthday as it was");
        check(countLines(freshLog(), "the birthday stays") == 1, "the refused date is logged");
        host.changeDateValue("\uD800 Mei 2019");
        checkEquals("\uFFFD Mei 2019", BookProbe.birthday(), "a broken surrogate arrives as U+FFFD");
        host.changeDateValue("12 Mei 2020 ✿");
        checkEquals("12 Mei 2020 ✿", BookProbe.birthday(), "non-ASCII dates arrive as UTF-8");
        host.changeDateValue(null);
        checkEquals("12 Mei 2020 ✿", BookProbe.birthday(), "a null date leaves the birthday as it was");
        check(countLines(freshLog(), "the birthday stays") == 1, "the null date is logged");
        host.changeDateValue("");
        checkEquals("", BookProbe.birthday(), "an empty date stores an empty birthday");
        checkEquals(List.of(), TarvokWexa.takeCalls(), "the date callback made no host call");
    }

    private static void checkRecordCallbacks() {
        TarvokWexa host = new TarvokWexa();
        BookProbe.showDedicationPage(false);
        host.startRecordFromMenu();
        host.deleteRecordFromMenu();
        host.playRecordFinished();
        check(countLines(freshLog(), "with no dedication page on screen; ignored") == 3,
              "recording callbacks without the dedication page on screen are logged and ignored");
        BookProbe.showDedicationPage(true);
        host.startRecordFromMenu();
        host.deleteRecordFromMenu();
        host.playRecordFinished();
        checkEquals(List.of("startRecord", "deleteRecord", "playRecordFinished"),
                    Arrays.asList(BookProbe.takeDedicationEvents()),
                    "each recording callback reaches the shown dedication page");
    }

    private static Path writePicture(Path folder, String name, int width, int height) throws IOException {
        BufferedImage picture = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.setRGB(x, y, 0xFF000000 | (x * 255 / width) << 16 | 0x80);
        Path file = folder.resolve(name);
        ImageIO.write(picture, "png", file.toFile());
        return file;
    }

    /** Runs the callback once on each of `count` new threads, at once, and waits for them. */
    private static void callFromForeignThreads(Runnable callback, int count) {
        List<Thread> threads = new ArrayList<>();
        for (int i = 0; i < count; ++i) threads.add(new Thread(callback, "host-picker-" + i));
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            try {
                thread.join();
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            }
        }
    }

    private static void checkPhotoPicker(Path data) {
        TarvokWexa host = new TarvokWexa();
        VesuActivity.takePickerCalls();
        check(BookProbe.pickImage(), "a photo request starts");
        check(!BookProbe.pickImage(), "a second request while one is open is refused");
        checkEquals(List.of("openImage()"), VesuActivity.takePickerCalls(), "the host's picker is opened once");
        try {
            VesuActivity.setImagePath(writePicture(data, "chosen.png", 400, 300).toString());
        } catch (IOException failed) {
            check(false, "the test picture can be written (" + failed + ")");
        }
        callFromForeignThreads(host::informNative, 2);
        runFrames(FRAMES_PER_SECOND / 2);
        checkEquals(List.of(), VesuActivity.takePickerCalls(), "the ready flag waits for the next poll");
        runFrames(FRAMES_PER_SECOND);
        checkEquals(List.of("getImageString()"), VesuActivity.takePickerCalls(),
                    "the flag set twice from foreign threads gives one load");
        checkEquals("300 x 300", BookProbe.photoFrame(), "the picture, cut to its centred square, is the photo in the page's frame");
        check(Math.abs(BookProbe.profilePicScale() - 500f / 300) < 1e-5, "a 400 x 300 picture fills the 500-point frame");
        checkEquals(List.of("false", "true"), Arrays.asList(BookProbe.takePickerDelegateCalls()),
                    "the delegate hears the request end, then that a picture came");
        // Saving renders the photo, and this run has no renderer: the save is refused, logged.
        check(countLines(freshLog(), "saveImage: ") == 1, "the photo is handed to saveImage");

        host.deleteImage();
        checkEquals(DEFAULT_PICTURE, BookProbe.photoFrame(), "deleteImage puts the default picture into the page's frame");
        check(settingsText(data).contains("\"image\" : false"), "deleteImage marks no photo stored");
        checkEquals(List.of("false"), Arrays.asList(BookProbe.takePickerDelegateCalls()),
                    "deleteImage ends the request too, telling the delegate false");

        check(BookProbe.pickImage(), "after a load a new request starts");
        host.informNativeCancel();
        check(!BookProbe.pickerWorking(), "a cancel ends the request");
        try {
            Path broken = data.resolve("broken.png");
            Files.write(broken, "not a picture at all".getBytes(StandardCharsets.UTF_8));
            VesuActivity.setImagePath(broken.toString());
        } catch (IOException failed) {
            check(false, "the broken picture can be written (" + failed + ")");
        }
        check(BookProbe.pickImage(), "after a cancel a new request starts");
        host.informNative();
        runFrames(FRAMES_PER_SECOND + 5);
        checkEquals(DEFAULT_PICTURE, BookProbe.photoFrame(), "a file that is not a picture leaves the photo as it was");
        check(!BookProbe.pickerWorking() && countLines(freshLog(), "no picture can be made from") == 1,
              "the request ends, logged");
        checkEquals(List.of("false", "false"), Arrays.asList(BookProbe.takePickerDelegateCalls()),
                    "the cancelled and the failed request each tell the delegate false");
        VesuActivity.takePickerCalls();
    }

    private static void checkParameterArrays() {
        check(BookProbe.parameterArray(0) == null && BookProbe.parameterArray(-1) == null,
              "an empty or missing dictionary gives no array");
        checkEquals(List.of("page", "Page 1", "seconds", "5"), Arrays.asList(BookProbe.parameterArray(1)),
                    "a string and the integer 5 become four strings in key order");
        List<String> log = freshLog();
        checkEquals(2L, countLines(log, "-----key: seconds,value : 5"), "each pair's line is logged twice");
        checkEquals(List.of("nested", "Dictionary", "list", "Array", "odd", "Unknown Object", "gone", "Unknown Object",
                            "below", "-12"),
                    Arrays.asList(BookProbe.parameterArray(2)), "other kinds are named");
    }

    private static void checkReloadCache() {
        TarvokWexa host = new TarvokWexa();
        long scene = BookProbe.runningScene();
        host.reloadCache();
        runFrames(2);
        check(BookProbe.reloadCount() == 1 && scene == BookProbe.runningScene() && !BookProbe.splashRunning(),
              "the first reloadCache only counts");
        host.reloadCache();
        runFrames(2);
        check(BookProbe.reloadCount() == 2 && BookProbe.splashRunning(),
              "the second reloadCache returns to the splash scene");
        BookProbe.showDedicationPage(false);
        host.playRecordFinished();
        check(Arrays.asList(BookProbe.takeDedicationEvents()).isEmpty(),
              "once the scene changed, the page stand-in hears nothing");
        freshLog();
    }

    private static void checkQuit() {
        new TarvokWexa().quitEngineCallback();
        runFrames(1);
        long frames = BookProbe.totalFrames();
        runFrames(3);
        check(BookProbe.directorEnded() && frames == BookProbe.totalFrames(),
              "quitEngineCallback ends the director: no more frames");
    }

    private static void checkEntriesBeforeLaunch() {
        VesuNative.nativeOnPause();
        VesuNative.nativeOnResume();
        VesuNative.nativeInit(0, 768);
        List<String> log = freshLog();
        check(countLines(log, "JNI: pause before the book was launched; ignored") == 1
                  && countLines(log, "JNI: resume before the book was launched; ignored") == 1,
              "pause and resume before launch are logged no-ops");
        check(countLines(log, "JNI: a surface of 0 x 768 pixels has no area; ignored") == 1
                  && BookProbe.application() == 0,
              "a surface without area is logged and launches nothing");
        checkEquals(List.of(), TarvokWexa.takeCalls(), "nothing reached the host before launch");
    }

    private static void checkLaunch() {
        VesuNative.nativeInit(1280, 800);
        check(BookProbe.application() != 0, "the first surface creates the application");
        checkEquals(List.of("closeLoadingDialog()"), TarvokWexa.takeCalls(),
                    "the splash closes the host's loading dialog with an empty string");
        runFrames(1);
        check(BookProbe.watchSplash() && BookProbe.watchedSplashState() == 0,
              "from the first frame the splash scene runs and waits");
        long before = BookProbe.totalFrames();
        runFrames(9);
        checkEquals(before + 9, BookProbe.totalFrames(), "each render call runs one frame");
        freshLog();
    }

    private static void checkSplashHandsOver(Path data) {
        runFrames(FRAMES_PER_SECOND * 3 - 20);  // 2.83 s in all
        check(BookProbe.splashRunning() && BookProbe.watchedSplashState() == 0, "before 3 s the splash still waits");
        check(countLines(freshLog(), "switchPage") == 0, "before 3 s no switch is asked for");
        long splashScene = BookProbe.runningScene();
        runFrames(20);  // 3.17 s
        checkEquals(1, BookProbe.watchedSplashState(), "after 3 s of frames the splash asked for the cover");
        runFrames(FRAMES_PER_SECOND * 2);
        checkSwitchToCover(freshLog(), splashScene, data);
    }

    /**
     * Until the cover exists the scene manager refuses the switch with a log
     * line and the splash stays; once it exists the switch takes place and the
     * settings are saved. Either way it was asked for once.
     */
    private static void checkSwitchToCover(List<String> log, long splashScene, Path data) {
        long refusals = countLines(log, "switchPage: scene 1 ");
        if (refusals > 0) {
            checkEquals(1L, refusals, "the log tells of one switch to the main menu, refused");
            check(splashScene == BookProbe.runningScene() && BookProbe.splashRunning(),
                  "the splash scene stays while the cover does not exist");
        } else {
            checkEquals(1, BookProbe.managerScene(), "the scene manager switched to the main menu");
            checkEquals(1L, countLines(log, "I STOP VOICE"), "one switch was made (each stops the narration)");
            check(splashScene != BookProbe.runningScene() && !BookProbe.splashRunning(),
                  "the cover replaced the splash scene");
            check(Files.isRegularFile(data.resolve("settings.json")), "the switch saved the settings in the data folder");
        }
    }

    private static void checkInput() {
        VesuNative.nativeTouchesBegin(3, 200f, 300f);
        VesuNative.nativeTouchesMove(new int[] {3}, new float[] {210f}, new float[] {310f});
        checkEquals(1, BookProbe.activeTouches(), "a touch that went down is active");
        VesuNative.nativeTouchesMove(new int[] {3}, new float[] {1f, 2f}, new float[] {1f});
        VesuNative.nativeTouchesCancel(null, null, null);
        List<String> log = freshLog();
        check(countLines(log, "JNI: touches moved with 1 ids but 2 x and 1 y positions; ignored") == 1
                  && countLines(log, "JNI: touches cancelled without ids or positions; ignored") == 1,
              "touch arrays that do not match are logged and ignored");
        VesuNative.nativeTouchesEnd(3, 210f, 310f);
        checkEquals(0, BookProbe.activeTouches(), "the touch that went up is gone");
        VesuNative.nativeTouchesBegin(1, 10f, 10f);
        VesuNative.nativeTouchesBegin(2, 20f, 20f);
        checkEquals(2, BookProbe.activeTouches(), "two pointers down are two touches");
        VesuNative.nativeTouchesCancel(new int[] {1, 2}, new float[] {10f, 20f}, new float[] {10f, 20f});
        checkEquals(0, BookProbe.activeTouches(), "a cancel ends every pointer it carries");

        check(VesuNative.nativeKeyDown(VesuNative.KEYCODE_BACK) && VesuNative.nativeKeyDown(VesuNative.KEYCODE_MENU),
              "the engine takes the back and the menu keys");
        check(!VesuNative.nativeKeyDown(66), "other keys are left to the host");

        BookProbe.attachKeyboard();
        VesuNative.nativeInsertText("Ñoño 😀");
        VesuNative.nativeDeleteBackward();
        VesuNative.nativeInsertText("\n");
        checkEquals("Ñoño 😀<del>\n", BookProbe.takeTyped(), "typed text and deletes reach the keyboard's delegate");
        VesuNative.nativeInsertText(null);
        checkEquals(1L, countLines(freshLog(), "JNI: inserted text is null; ignored"), "null text is logged");
        checkEquals(List.of(), TarvokWexa.takeCalls(), "input made no host call");
    }

    private static void checkNarration() {
        BookProbe.listenForVoice();
        new ZvMediaPlayer().onCompletionCallback();
        checkEquals(0, BookProbe.voiceListenerTold(), "a completion before any narration reaches nobody");

        BookProbe.playVoice(ENGLISH_PAGE_1_ID);
        checkEquals(List.of("playMedia(" + ENGLISH_PAGE_1 + ", false)"), TarvokWexa.takeCalls(),
                    "playVoice reaches the host as playMedia with the packaged path, not looping");
        checkEquals(1L, countLines(freshLog(), "I PLAY VOICE"), "playVoice logs PLAY VOICE");
        check(BookProbe.isMediaPlaying(), "the host says it plays");
        TarvokWexa.takeCalls();

        new ZvMediaPlayer().onCompletionCallback();
        checkEquals(1, BookProbe.voiceListenerTold(), "the host's completion callback tells the voice listener");
        checkEquals(ENGLISH_PAGE_1, BookProbe.currentVoicePath(), "the finished narration stays loaded");

        BookProbe.playVoice(BAHASA_PAGE_1_ID);
        checkEquals(List.of("unloadMedia()", "playMedia(" + BAHASA_PAGE_1 + ", false)"), TarvokWexa.takeCalls(),
                    "the next narration first unloads the one before");

        BookProbe.stopVoice();
        checkEquals(List.of("stopMedia()", "unloadMedia()"), TarvokWexa.takeCalls(),
                    "stopVoice reaches the host as stopMedia then unloadMedia");
        checkEquals("", BookProbe.currentVoicePath(), "after stopVoice no narration is loaded");
        BookProbe.stopVoice();
        checkEquals(List.of(), TarvokWexa.takeCalls(), "stopVoice with nothing loaded sends nothing");
        checkEquals(2L, countLines(freshLog(), "I STOP VOICE"), "each stopVoice logs STOP VOICE");
    }

    private static void checkHostExceptions() {
        TarvokWexa.throwOnNextCall();
        BookProbe.rewindMedia();
        TarvokWexa.throwOnNextCall();
        float volume = BookProbe.getMediaVolume();
        TarvokWexa.throwOnNextCall();
        VesuNative.nativeOnResume();  // resumeMedia throws, closing the dialog still works
        checkEquals(List.of("rewindMedia()", "getMediaVolume()", "resumeMedia()", "closeLoadingDialog()"),
                    TarvokWexa.takeCalls(), "a host method that throws does not stop the calls after it");
        checkEquals(-1.0f, volume, "a volume query that throws reports -1");
        List<String> log = linesTagged(freshLog(), "ZvMediaPlayerJNI");
        checkEquals(List.of("D/ZvMediaPlayerJNI: Host method rewindMedia threw; cleared",
                            "D/ZvMediaPlayerJNI: Host method getMediaVolume threw; cleared",
                            "D/ZvMediaPlayerJNI: Host method resumeMedia threw; cleared"),
                    log, "each throwing host method is logged and its exception cleared");
    }

    private static void checkMediaPlayerCalls() {
        BookProbe.preloadMedia(BAHASA_PAGE_1);
        BookProbe.playMedia("/sdcard/vesu/pg_x.mp3", true);
        BookProbe.stopMedia(false);
        BookProbe.rewindMedia();
        BookProbe.setMediaVolume(0.25f);
        float volume = BookProbe.getMediaVolume();
        BookProbe.endMedia();
        checkEquals(List.of("preloadMedia(" + BAHASA_PAGE_1 + ")", "playMedia(/sdcard/vesu/pg_x.mp3, true)",
                            "stopMedia()", "rewindMedia()", "setMediaVolume(0.25)", "getMediaVolume()",
                            "endMedia()"),
                    TarvokWexa.takeCalls(), "each narration player call reaches its host method with its arguments");
        checkEquals(0.25f, volume, "the host's volume comes back");
        check(BookProbe.willPlayMedia() && TarvokWexa.takeCalls().isEmpty(), "willPlayMedia is true without asking");
    }

    private static void checkLifecycle() {
        VesuNative.nativeOnPause();
        checkEquals(List.of("pauseMedia()"), TarvokWexa.takeCalls(), "going to the background pauses the host's player");
        long frames = BookProbe.totalFrames();
        runFrames(5);
        checkEquals(frames, BookProbe.totalFrames(), "in the background no frame runs");
        VesuNative.nativeOnResume();
        checkEquals(List.of("resumeMedia()", "closeLoadingDialog()"), TarvokWexa.takeCalls(),
                    "coming back resumes the host's player, then closes its loading dialog");
        runFrames(5);
        checkEquals(frames + 5, BookProbe.totalFrames(), "back in the foreground frames run again");
        freshLog();
    }

    private static void checkSurfaceRecreated() {
        long application = BookProbe.application();
        long scene = BookProbe.runningScene();
        VesuNative.nativeInit(1280, 800);
        List<String> log = freshLog();
        check(countLines(log, "JNI: surface recreated, ") == 1, "a second surface takes the GL-recovery path");
        check(BookProbe.foregroundEvents() == 1 && BookProbe.foregroundEventsWithObject() == 0,
              "it posts event_come_to_foreground once, with no object");
        check(application == BookProbe.application() && scene == BookProbe.runningScene(),
              "the application and the running scene are kept");
        checkEquals(List.of(), TarvokWexa.takeCalls(), "the launch sequence did not run again");
        runFrames(3);
        checkEquals(scene, BookProbe.runningScene(), "frames go on in the same scene");
    }

    // ---- without the host class ----------------------------------------------------------------------------

    private static void runWithoutHost() {
        check(!hostClassLoadable(), "the host class is not on the class path");
        VesuNative.nativeInit(1280, 800);
        runFrames(1);
        check(BookProbe.watchSplash() && BookProbe.watchedSplashState() == 0, "the book launches without its host");
        check(countLines(freshLog(), "Failed to find class of " + HOST_CLASS) == 1,
              "closing the loading dialog logs the missing host class");

        BookProbe.listenForVoice();
        List<Runnable> hostCalls = List.of(
            () -> BookProbe.playVoice(ENGLISH_PAGE_1_ID),
            () -> BookProbe.preloadMedia(BAHASA_PAGE_1),
            () -> BookProbe.playMedia(BAHASA_PAGE_1, true),
            () -> BookProbe.stopMedia(false),
            () -> BookProbe.rewindMedia(),
            () -> BookProbe.setMediaVolume(0.5f),
            () -> BookProbe.endMedia(),
            VesuNative::nativeOnPause,
            VesuNative::nativeOnResume);
        int index = 0;
        for (Runnable call : hostCalls) {
            call.run();
            checkEquals(List.of(MISSING_HOST_LINE), linesTagged(freshLog(), "ZvMediaPlayerJNI"),
                        "host call " + index++ + " logs the missing class once with the narration tag");
        }
        check(!BookProbe.isMediaPlaying(), "isMediaPlaying is false without the host");
        checkEquals(-1.0f, BookProbe.getMediaVolume(), "getMediaVolume is -1 without the host");
        checkEquals(List.of(MISSING_HOST_LINE, MISSING_HOST_LINE), linesTagged(freshLog(), "ZvMediaPlayerJNI"),
                    "each query logs the missing class");

        BookProbe.stopVoice();
        checkEquals(List.of(MISSING_HOST_LINE, MISSING_HOST_LINE), linesTagged(freshLog(), "ZvMediaPlayerJNI"),
                    "stopVoice logs the missing class for stopMedia and for unloadMedia");
        checkEquals("", BookProbe.currentVoicePath(), "the sound manager goes on as usual");

        new ZvMediaPlayer().onCompletionCallback();
        checkEquals(1, BookProbe.voiceListenerTold(), "a completion from Java still reaches the voice listener");

        for (String[] call : HOST_CALLS) {
            check(!BookProbe.callHost(call[0], call[1]), call[0] + " answers false without the host");
            checkEquals(List.of("D/JNICalls: Failed to find class of " + HOST_CLASS), linesTagged(freshLog(), "JNICalls"),
                        call[0] + " is skipped, logging the missing class");
        }
        long frames = BookProbe.totalFrames();
        runFrames(FRAMES_PER_SECOND * 3 + 10);
        check(BookProbe.totalFrames() == frames + FRAMES_PER_SECOND * 3 + 10
                  && BookProbe.watchedSplashState() == 1,
              "frames run and the splash hands over as usual");
    }

    private static boolean hostClassLoadable() {
        try {
            Class.forName(HOST_CLASS.replace('/', '.'));
            return true;
        } catch (ClassNotFoundException missing) {
            return false;
        }
    }
}
