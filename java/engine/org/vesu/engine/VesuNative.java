package org.vesu.engine;

/**
 * The engine's entries for the host's renderer and activity, implemented in
 * libvesutarvok. Every method is called on the renderer's thread.
 */
public final class VesuNative {
    /** android.view.KeyEvent.KEYCODE_BACK and KEYCODE_MENU: the keys the engine takes. */
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private VesuNative() {}

    /** Each time the renderer creates its drawing surface, with its size in pixels. */
    public static native void nativeInit(int width, int height);
    /** One frame. */
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    /** A pointer going down or up; positions in surface pixels, origin top left. */
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    /** Every pointer of a motion event; the three arrays have one length. */
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** True when the engine took the key (back or menu). */
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeInsertText(String text);
    public static native void nativeDeleteBackward();
}
