package vesu.testhost;

/**
 * The test host's GL view: a GL ES 2 context on an EGL pbuffer, current on
 * the thread that made it (the renderer thread), as a phone's GL view makes
 * its context current before it calls the engine. Natives in the EGL helper
 * library (java/native/EglSurfaceNatives.cpp).
 */
final class EglSurface implements AutoCloseable {
    private static native long create(int width, int height);
    private static native void destroy(long handle);
    private static native byte[] readPixels(int width, int height);

    final int width;
    final int height;
    private long handle;

    private EglSurface(int width, int height, long handle) {
        this.width = width;
        this.height = height;
        this.handle = handle;
    }

    /** A new context of that size made current on this thread; null (the reason on stderr) when EGL cannot make one. */
    static EglSurface open(int width, int height) {
        long handle = create(width, height);
        return handle == 0 ? null : new EglSurface(width, height, handle);
    }

    /** What the context shows now: RGBA, rows top-down; null when it cannot be read. */
    byte[] read() {
        return handle == 0 ? null : readPixels(width, height);
    }

    /** The context is lost: released from the thread and destroyed. */
    @Override
    public void close() {
        if (handle != 0) destroy(handle);
        handle = 0;
    }
}
