package org.vesu.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * The engine's activity base class, which the book's host activity extends,
 * as a JVM host runs it: the start that names the app's package file to the
 * library, the photo picker's two static methods, each recorded, and its
 * three native callbacks. The picture path it hands out is whatever the test
 * last set.
 */
public class VesuActivity {
    private static final List<String> pickerCalls = new ArrayList<>();
    private static String imagePath = "";

    public VesuActivity() {}

    /**
     * The activity starts: before its GL view makes the first surface, the
     * library learns where the package file is whose "assets/" entries are
     * the book's assets, and the app's own data folder (on a phone, from
     * onCreate: getApplicationInfo().sourceDir and getApplicationInfo().dataDir).
     */
    public void onCreate(String packagePath, String dataFolder) {
        nativeSetPackagePath(packagePath);
        nativeSetDataFolder(dataFolder);
    }

    private static native void nativeSetPackagePath(String packagePath);
    private static native void nativeSetDataFolder(String dataFolder);

    /** The picture picker opens (camera, gallery, or deleting the photo). */
    public static synchronized void openImage() {
        pickerCalls.add("openImage()");
    }

    /** The path of the picture the picker prepared. */
    public static synchronized String getImageString() {
        pickerCalls.add("getImageString()");
        return imagePath;
    }

    /** What getImageString hands out from now on (null: nothing). */
    public static synchronized void setImagePath(String path) {
        imagePath = path;
    }

    /** The picker calls since the last take, oldest first. */
    public static synchronized List<String> takePickerCalls() {
        List<String> taken = new ArrayList<>(pickerCalls);
        pickerCalls.clear();
        return taken;
    }

    /** A picture is ready; any thread. */
    public native void informNative();
    /** The picker was closed without a picture; on the renderer's thread. */
    public native void informNativeCancel();
    /** The child's photo was deleted; on the renderer's thread. */
    public native void deleteImage();
}
