#pragma once

#include <jni.h>

#include <string>

// What happens when the Java VM loads libvesutarvok: the engine's JNI support
// records the VM, and files are laid out as the phone packages them (asset
// names become "assets/<name>", data goes to the app's Android data folder).
// JNI_OnLoad calls onLoad on the loading thread, before any other entry.
class LibraryEntry {
public:
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    // Returns the JNI version the library needs (1.4); a null VM is logged,
    // recorded as "no VM" and the files are switched all the same.
    static jint onLoad(JavaVM* vm);

    // The app's package file (the APK), whose "assets/..." entries are the
    // book's assets; the engine's activity names it once as it starts, before
    // its first surface. False (logged) when it cannot be read as a zip.
    static bool usePackage(const std::string& packagePath);
    // The app's data folder as the activity knows it (settings, the photo);
    // "" keeps the default, the Android data folder of the app's package name.
    static void useDataFolder(const std::string& folder);
};
