#pragma once

// Calls into the phone's Java host activity, each a static method of
// "com/kavro/vesutarvok/TarvokWexa" that takes one string ("" where the
// method needs nothing). Each call looks its method up afresh; when the lookup
// fails the call is skipped (logged by the lookup) and a query answers false.
// A host method that throws has its exception logged and cleared.
// The desktop build answers these itself (desktop/bridge/).
// Engine thread only.
class JNICalls {
public:
    // The host asks whether to quit; on yes it calls quitEngineCallback.
    static void quitQuestionAndroid();
    // The host closes its loading dialog if one shows.
    static void closeLoadingDialog();
    static void openURL(const char* url);
    static void openApp(const char* package);
    [[nodiscard]] static bool isAppInstalled(const char* package);
    // The host reports the chosen date through changeDateValue.
    static void showDatePicker();
    static void dismissDatePicker();
    // The host offers recording again or deleting, and answers with
    // startRecordFromMenu or deleteRecordFromMenu.
    static void showRecordButton();
    static void initRecord();
    static void startRecord();
    static void stopRecord();
    // The host plays the greeting and calls playRecordFinished at its end.
    static void playRecord();
    static void stopPlayRecord();
    // True when a recorded greeting exists.
    [[nodiscard]] static bool checkRecord();
};
