package com.kavro.vesutarvok;

/** The host's narration player as the native side sees it: it reports the end of a file. */
public final class ZvMediaPlayer {
    /** The file last played has reached its end. Call on the renderer's thread. */
    public native void onCompletionCallback();
}
