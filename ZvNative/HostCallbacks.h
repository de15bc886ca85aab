#pragma once

#include <string>

// What the host's callbacks do in the book, whichever host sends them: the
// JNI exports of the Java host activity and of the engine's activity base
// class, or the desktop host's own services.
// Engine thread only, but photoReady (any thread).
class HostCallbacks {
public:
    // A date longer than this many characters is not a date; it is refused.
    static constexpr int kMaxDateCharacters = 64;

    // The quit question was answered yes: the director ends.
    static void quitEngine();
    // Stores `utf8` as the birthday and saves the settings at once, so a
    // date picked just before the app is closed survives. A date that is not
    // UTF-8 or longer than kMaxDateCharacters is refused (logged) and the
    // stored birthday stays. "" stores an empty birthday.
    static void changeDateValue(const std::string& utf8);
    // The host sent no date at all (a null string): logged, the birthday stays.
    static void refuseMissingDate();
    // The three recording answers act on the shown dedication page only;
    // with none on screen they are logged and ignored.
    static void playRecordFinished();
    static void startRecordFromMenu();
    static void deleteRecordFromMenu();
    // The host's rendering surface was created: the first call only counts,
    // every later one restarts the book from the splash scene.
    static void reloadCache();
    [[nodiscard]] static int getReloadCount();

    // The photo picker's answers: a picture is ready (only sets a flag), the
    // picker was cancelled, or the photo was deleted (the default picture
    // comes back into the shown page, then the request ends).
    static void photoReady();
    static void photoCancelled();
    static void photoDeleted();
};
