package vesu.testhost;

/**
 * Test-only natives of the JNI test build of the book: they set its folders,
 * drive the sound manager and the narration player, and report what the
 * engine did. The product library has none of them.
 */
final class BookProbe {
    private BookProbe() {}

    static native boolean vmRecorded();
    /** Calls the library entry again with this VM and returns the JNI version it asks for. */
    static native int libraryEntryVersion();
    static native boolean filesArePackaged();
    static native String fullPathOf(String name);
    static native String dataFolder();
    static native void useFolders(String assetRoot, String dataFolder);
    /** Every frame advances exactly this many seconds, as a headless desktop run's do (0: real time). */
    static native void useFixedFrameStep(double seconds);
    /** Before the first surface: the splash hands over to this scene (the book's scene list) in place of the cover. */
    static native void openAfterSplash(int scene);
    /** The length of the MP3 asset at `path` as the desktop's book clock times it; -1 when it cannot be read. */
    static native double narrationSeconds(String path);
    /** Whether the engine entry made its GL ES renderer on the host's context. */
    static native boolean hasRenderer();

    /** From now on the engine log and the Android log are kept for takeLog, and foreground events counted. */
    static native void captureLogs();
    /** Engine lines as "I line" or "E line", Android log lines as "D/tag: text", oldest first. */
    static native String[] takeLog();
    static native int foregroundEvents();
    static native int foregroundEventsWithObject();

    /** Identities (0 for none) and counters of the engine. */
    static native long application();
    static native long runningScene();
    static native long totalFrames();
    /** True when the running scene holds a splash layer. */
    static native boolean splashRunning();
    /** Keeps the running scene's splash layer for watchedSplashState; false when there is none. */
    static native boolean watchSplash();
    /** -1: no splash watched; 0: it waits; 1: it asked for the cover. */
    static native int watchedSplashState();
    /** The scene manager's current scene (the value of the book's scene list). */
    static native int managerScene();
    static native int activeTouches();
    static native void attachKeyboard();
    /** What reached the keyboard's delegate since attachKeyboard, each delete as "<del>"; detaches it. */
    static native String takeTyped();

    static native void playVoice(int id);
    static native void stopVoice();
    static native String currentVoicePath();
    /** Makes a probe the sound manager's voice listener. */
    static native void listenForVoice();
    static native int voiceListenerTold();

    static native void preloadMedia(String path);
    static native void playMedia(String path, boolean loop);
    static native void stopMedia(boolean release);
    static native void rewindMedia();
    static native void endMedia();
    static native boolean isMediaPlaying();
    static native float getMediaVolume();
    static native void setMediaVolume(float volume);
    static native boolean willPlayMedia();

    /** Calls the JNICalls method of that name with the argument; the answer of a query, else false. */
    static native boolean callHost(String method, String argument);
    static native String birthday();
    static native int reloadCount();
    static native boolean directorEnded();
    /** Puts a dedication page stand-in into the running scene, or takes it out. */
    static native void showDedicationPage(boolean shown);
    /** What the host's callbacks asked of the stand-in since the last take. */
    static native String[] takeDedicationEvents();
    /** "W x H" of the profile picture when the stand-in's frame shows it alone, "" for nothing, else "other". */
    static native String photoFrame();
    static native float profilePicScale();
    /** A photo request for the stand-in's frame, with a delegate probe. */
    static native boolean pickImage();
    static native boolean pickerWorking();
    /** What the delegate probe was told since the last take ("true" / "false"). */
    static native String[] takePickerDelegateCalls();
    /** The event parameter array of dictionary 0 (empty), 1 or 2, or of none (-1). */
    static native String[] parameterArray(int which);
}
