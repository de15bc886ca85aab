#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/bridge/BookClockVoice.h"
#include "desktop/bridge/VoiceRecorder.h"

class ChoiceOverlay;

// The desktop host's versions of the phone host's services, and how the
// window and replay scripts answer them:
// - dialogs drawn over the book (ChoiceOverlay): the quit question, the
//   record-again/delete menu, the photo picker's prompt and the date picker,
//   one at a time; each can be answered by touch or by answer(choice);
// - the voice recorder (VoiceRecorder) with its finished notice;
// - the photo picker: a picture file dropped on the window (dropFile);
// - links, through LinkOpener (http and https only);
// - the narration's clock: the audio engine's voice channel, or, for a
//   headless run that does not wait for the real clock, BookClockVoice.
// Every dialog ends in an answer the book hears: the record menu's cancel
// (or another dialog replacing it) tells the page its recording is as it was,
// the photo prompt's cancel ends the photo request.
// One instance for the process. Engine thread only.
class DesktopServices {
public:
    static DesktopServices& get();

    // What the book asks (through JNICalls and the photo picker's host calls).
    void showQuitQuestion();
    void showDatePicker();
    void dismissDatePicker();
    void showRecordMenu();
    void startRecord();
    void stopRecord();
    void playRecord();
    void stopPlayRecord();
    [[nodiscard]] bool checkRecord() const;
    void openPhotoPicker();
    // The photo prompt's title in English and Indonesian (the web host's reader
    // chooses a file instead of dropping one). Set before the book starts.
    void setPhotoPrompt(std::string english, std::string indonesian) {
        photoPrompt_ = {std::move(english), std::move(indonesian)};
    }
    // The other apps this machine pretends to have (none unless set): the
    // desktop cannot start another app, but tests and demos can show the
    // shelf of other books as it looks with some installed.
    void setInstalledApps(std::vector<std::string> packages) { installedApps_ = std::move(packages); }
    [[nodiscard]] bool isAppInstalled(const std::string& package) const;
    // The narration player's voice: on the book's clock (true) or the audio
    // engine's (false, the default). Set by the host before the book starts.
    void setNarrationOnBookClock(bool onBookClock);
    // The book-clocked voice, or null when the audio engine plays the narration.
    [[nodiscard]] BookClockVoice* getBookClockVoice() const { return bookClockVoice_.get(); }
    // The picture last dropped for the photo picker ("" when none).
    [[nodiscard]] const std::string& getPhotoPath() const { return photoPath_; }

    // The person's (or the script's) answers. Each returns false, logged,
    // when nothing is asked that it could answer.
    // A picture file for the open photo request.
    bool dropFile(const std::string& path);
    // A button of the shown dialog, by id: quit "yes"/"no"; record menu
    // "again"/"delete"/"cancel"; photo "delete"/"cancel"; date picker
    // "ok"/"cancel" (and "day+", "day-", "month+", "month-", "year+", "year-").
    bool answer(const std::string& choice);
    // Picks this date in the shown date picker and confirms it.
    bool pickDate(int day, int month, int year);

    // "quit", "record", "photo", "date", or "" when no dialog is shown.
    [[nodiscard]] std::string getShownDialog() const;
    // The shown dialog's title ("" when none): the date picker shows its date there.
    [[nodiscard]] std::string getShownTitle() const;

    // The date picker's text for a date: "DD MM YYYY".
    [[nodiscard]] static std::string formatDate(int day, int month, int year);

private:
    enum class Dialog { None, Quit, Record, Photo, Date };

    DesktopServices() = default;
    void show(Dialog kind, ChoiceOverlay* overlay);
    // Closes the shown dialog; one that the book waits on hears its cancel.
    void closeDialog(bool answerCancel);
    [[nodiscard]] bool isShown(Dialog kind) const;
    void onQuitAnswer(const std::string& id);
    void onRecordAnswer(const std::string& id);
    void onPhotoAnswer(const std::string& id);
    void onDateAnswer(const std::string& id);
    void stepDate(const std::string& id);
    void watchFrames();
    void onFrame();

    VoiceRecorder recorder_;
    std::unique_ptr<BookClockVoice> bookClockVoice_;
    bool finishPending_ = false;  // a playback that could not start still ends
    ChoiceOverlay* dialog_ = nullptr;  // NOTE: holds one reference
    Dialog dialogKind_ = Dialog::None;
    std::string photoPath_;
    std::pair<std::string, std::string> photoPrompt_{"Drop a picture on the window", "Letakkan gambar di jendela ini"};
    std::vector<std::string> installedApps_;
    int day_ = 1, month_ = 1, year_ = 2018;
};
