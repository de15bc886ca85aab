#pragma once

#include <string>

// The host services the scenes call, the same on every platform. Here the
// dialogs, the date picker, the recorder and links forward to JNICalls; the
// rest does nothing (the photo picker is ImagePicker's, the network test the
// catalogue's). Engine thread only.
class ZvNativeCalls {
public:
    static void closeLoadingDialog();
    static void openURL(const char* url);
    static void showDatePicker();
    static void dismissDatePicker();
    static void showRecordButton();
    static void initRecord();
    static void startRecord();
    static void stopRecord();
    static void playRecord();
    static void stopPlayRecord();

    // Always "".
    [[nodiscard]] static std::string getInputDialogValue();
    // Always false.
    [[nodiscard]] static bool isNetworkConnected();
    // "/" followed by name ("/" for a null name).
    [[nodiscard]] static std::string getFilePath(const char* name);

    // Nothing on this platform.
    static void showDialog(const char* text);
    static void showLoadingDialog(const char* text);
    static void showInputDialog(const char* title, const char* message, const char* initial, const char* ok,
                                const char* cancel);
    [[nodiscard]] static bool isShowDialog();
    static void showNotification(const char* title, const char* message, const char* ticker);
    static void onDialogClosed();
    static void openURL();
    static void changeDateValue();
    static void showImagePicker();
    static void changeImage();
    static void checkRecord();
    static void checkMic();
    static void deleteRecord();
    static void startRecordFromMenu();
};
