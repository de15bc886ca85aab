/*
 * Answers the book's requests to its host with dialogs, a voice recorder and a photo path, and
 * reports the results through HostCallbacks. One dialog is open at a time: show() replaces the old
 * one, a button press reaches the on...Answer() method of its kind, and closeDialog() clears the
 * shared dialog_ and dialogKind_. Replay scripts use answer(), dropFile() and pickDate(), which
 * refuse input when no fitting dialog is shown. Recording and playback are followed by a frame
 * hook that startRecord() and playRecord() set up.
 */
#include "desktop/bridge/DesktopServices.h"

#include <algorithm>
#include <cstdio>

#include "Classes/SceneManager.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "ZvNative/HostCallbacks.h"
#include "desktop/bridge/ChoiceOverlay.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

using vesu::Log;
using Button = ChoiceOverlay::Button;

namespace {

constexpr const char* kFrameHook = "desktop-host-services";
// Both the check of a whole date and the year buttons use these limits, so stepping up from 2100
// gives 1900.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

bool inIndonesian() { return SceneManager::getInstance()->getApplicationLanguage() == Indonesian; }

// The dialogs' words in the book's language.
const char* say(const char* english, const char* indonesian) { return inIndonesian() ? indonesian : english; }

// month must be 1 to 12, as it indexes the table. Century years are leap years only when divisible
// by 400: February has 28 days in 1900 and 29 in 2000.
int daysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The month is checked before daysIn() is called, so a month such as 13 never reaches its table.
bool isDate(int day, int month, int year) {
    return month >= 1 && month <= 12 && year >= kFirstYear && year <= kLastYear && day >= 1 &&
           day <= daysIn(month, year);
}

// Made for single steps: one past an end lands on the other end, so with limits 1 and 31 a 32
// becomes 1 and a 0 becomes 31. Larger overshoots are not carried over.
int wrap(int value, int low, int high) { return value < low ? high : value > high ? low : value; }

}  // namespace

// The instance is never deleted, so it can still be used while static objects are destroyed at
// exit.
DesktopServices& DesktopServices::get() {
    static DesktopServices* services = new DesktopServices();
    return *services;
}

// Gives "05 03 2020" for 5 March 2020, the same day, month, year order that showDatePicker() reads
// back.
std::string DesktopServices::formatDate(int day, int month, int year) {
    char text[32];
    std::snprintf(text, sizeof(text), "%02d %02d %04d", day, month, year);
    return text;
}

// Turning it on twice keeps the existing voice and what it is playing; turning it off destroys the
// voice without delivering an end.
void DesktopServices::setNarrationOnBookClock(bool onBookClock) {
    if (!onBookClock) {
        bookClockVoice_.reset();
        return;
    }
    if (!bookClockVoice_)
        bookClockVoice_ = std::make_unique<BookClockVoice>(
            [] { MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback(); });
}

// ---- dialogs ---------------------------------------------------------------------------------------------

void DesktopServices::show(Dialog kind, ChoiceOverlay* overlay) {
    // A dialog that is replaced counts as cancelled, so the page that waits for it gets its answer
    // before the new one appears. This happens even if the new overlay then cannot be shown.
    closeDialog(true);
    if (!overlay || !overlay->show()) return;
    vesu::assignRetained(dialog_, overlay);
    dialogKind_ = kind;
}

// The kind and whether it was shown are read before the state is cleared, as the callbacks below
// depend on both. With answerCancel false the caller reports the result itself. A dialog that is
// no longer shown sends no cancel.
void DesktopServices::closeDialog(bool answerCancel) {
    Dialog kind = dialogKind_;
    bool wasShown = isShown(kind);
    if (dialog_) dialog_->close();
    vesu::releaseAndClear(dialog_);
    dialogKind_ = Dialog::None;
    if (!answerCancel || !wasShown) return;
    // The page waits for an answer to these two.
    if (kind == Dialog::Record) HostCallbacks::playRecordFinished();
    // The callbacks come last, when the dialog state is already empty, so one that opens another
    // dialog does not have it cleared here.
    if (kind == Dialog::Photo) HostCallbacks::photoCancelled();
}

bool DesktopServices::isShown(Dialog kind) const {
    // dialogKind_ alone is not enough: it stays set when a scene change takes the overlay away,
    // until closeDialog() runs.
    return kind != Dialog::None && dialogKind_ == kind && dialog_ && dialog_->isShown();
}

std::string DesktopServices::getShownDialog() const {
    if (!dialog_ || !dialog_->isShown()) return "";
    switch (dialogKind_) {
        case Dialog::Quit: return "quit";
        case Dialog::Record: return "record";
        case Dialog::Photo: return "photo";
        case Dialog::Date: return "date";
        default: return "";
    }
}

std::string DesktopServices::getShownTitle() const {
    // A non-empty name from getShownDialog() also proves that dialog_ is not null.
    return getShownDialog().empty() ? "" : dialog_->getTitle();
}

bool DesktopServices::answer(const std::string& choice) {
    if (getShownDialog().empty()) {
        Log::error("DESKTOP: answer \"%s\" while no dialog is shown; ignored", choice.c_str());
        return false;
    }
    // Goes through the overlay's own button, so a scripted answer takes the same path as a touch.
    if (!dialog_->press(choice)) {
        Log::error("DESKTOP: the %s dialog has no answer \"%s\"; ignored", getShownDialog().c_str(), choice.c_str());
        return false;
    }
    return true;
}

void DesktopServices::showQuitQuestion() {
    show(Dialog::Quit, ChoiceOverlay::create(say("Close the book?", "Tutup bukunya?"),
                                             {{"yes", say("Yes", "Ya"), {-120, -70}}, {"no", say("No", "Tidak"), {120, -70}}},
                                             [this](const std::string& id) { onQuitAnswer(id); }));
}

void DesktopServices::onQuitAnswer(const std::string& id) {
    // Closing without a cancel keeps this to one answer per dialog; the method reports the choice
    // itself. The record and photo answers below do the same.
    closeDialog(false);
    if (id == "yes") HostCallbacks::quitEngine();
}

// ---- the voice greeting ----------------------------------------------------------------------------------

void DesktopServices::showRecordMenu() {
    show(Dialog::Record,
         ChoiceOverlay::create(say("Your voice greeting", "Salam suaramu"),
                               {{"again", say("Record again", "Rekam lagi"), {-228, -70}, 220},
                                {"delete", say("Delete", "Hapus"), {0, -70}, 220},
                                {"cancel", say("Cancel", "Batal"), {228, -70}, 220}},
                               [this](const std::string& id) { onRecordAnswer(id); }));
}

void DesktopServices::onRecordAnswer(const std::string& id) {
    closeDialog(false);
    if (id == "again") {
        HostCallbacks::startRecordFromMenu();
    } else if (id == "delete") {
        // The recording is removed before the page is told, so the page does not hear of the
        // deletion while the greeting is still there.
        recorder_.remove();
        HostCallbacks::deleteRecordFromMenu();
    } else {
        // Nothing chosen: the greeting stays recorded and idle.
        HostCallbacks::playRecordFinished();
    }
}

void DesktopServices::startRecord() {
    watchFrames();
    // Playback ends before recording starts, so the two do not overlap.
    recorder_.stopPlaying();
    recorder_.start();
}

void DesktopServices::stopRecord() { recorder_.stop(); }

void DesktopServices::playRecord() {
    watchFrames();
    // A playback that cannot start is reported as finished from the next onFrame(), not from
    // inside this call, so the page gets its callback after its own request has returned. The
    // start time comes from the same clock that onFrame() passes to takePlaybackEnd().
    if (!recorder_.play(vesu::Director::getInstance()->getSecondsRunning())) finishPending_ = true;
}

void DesktopServices::stopPlayRecord() {
    recorder_.stopPlaying();
    // Without this, a playback that failed to start would still be reported as finished after the
    // page had stopped it.
    finishPending_ = false;
}

bool DesktopServices::checkRecord() const { return recorder_.exists(); }

bool DesktopServices::isAppInstalled(const std::string& package) const {
    return std::find(installedApps_.begin(), installedApps_.end(), package) != installedApps_.end();
}

void DesktopServices::watchFrames() {
    vesu::Director::getInstance()->addFrameHook(kFrameHook, [this] { onFrame(); });
}

void DesktopServices::onFrame() {
    recorder_.poll();
    bool ended = recorder_.takePlaybackEnd(vesu::Director::getInstance()->getSecondsRunning());
    if (ended || finishPending_) {
        // Cleared before the callback, because the page may call playRecord() from it and set the
        // flag again.
        finishPending_ = false;
        HostCallbacks::playRecordFinished();
    }
}

// ---- the photo picker ------------------------------------------------------------------------------------

void DesktopServices::openPhotoPicker() {
    show(Dialog::Photo,
         ChoiceOverlay::create(say(photoPrompt_.first.c_str(), photoPrompt_.second.c_str()),
                               {{"delete", say("Remove the photo", "Hapus foto"), {-150, -70}, 260},
                                {"cancel", say("Cancel", "Batal"), {150, -70}, 260}},
                               [this](const std::string& id) { onPhotoAnswer(id); }));
}

void DesktopServices::onPhotoAnswer(const std::string& id) {
    closeDialog(false);
    if (id == "delete")
        HostCallbacks::photoDeleted();
    else
        HostCallbacks::photoCancelled();
}

// Takes a file only while the photo prompt is up. The path is passed on as it is, with no check
// here that it names a readable picture.
bool DesktopServices::dropFile(const std::string& path) {
    if (!isShown(Dialog::Photo)) {
        Log::error("DESKTOP: %s was dropped while no photo is asked for; ignored", path.c_str());
        return false;
    }
    closeDialog(false);
    // Stored before photoReady(), so the page can already fetch the new path from within that
    // callback.
    photoPath_ = path;
    Log::info("DESKTOP: %s dropped for the photo", path.c_str());
    HostCallbacks::photoReady();
    return true;
}

// ---- the date picker -------------------------------------------------------------------------------------

void DesktopServices::showDatePicker() {
    int day = 0, month = 0, year = 0;
    std::string stored = SceneManager::getInstance()->getBirthday();
    // A stored birthday is used only if all three numbers parse and form a real date; "29 02 2023"
    // is refused. Otherwise the picker opens on the date it held last.
    if (std::sscanf(stored.c_str(), "%d %d %d", &day, &month, &year) == 3 && isDate(day, month, year)) {
        day_ = day;
        month_ = month;
        year_ = year;
    }
    std::vector<Button> buttons;
    const char* parts[] = {"day", "month", "year"};
    for (int i = 0; i < 3; ++i) {
        // The three columns are centred on x = -220, 0 and 220, with the buttons 45 to either
        // side, so the day's are at -265 and -175. stepDate() reads the part and the direction out
        // of ids such as "day-" and "year+".
        float x = -220.0f + 220.0f * float(i);
        buttons.push_back({std::string(parts[i]) + "-", "-", {x - 45, 0}, 80});
        buttons.push_back({std::string(parts[i]) + "+", "+", {x + 45, 0}, 80});
    }
    buttons.push_back({"ok", "OK", {-120, -100}});
    buttons.push_back({"cancel", say("Cancel", "Batal"), {120, -100}});
    show(Dialog::Date,
         ChoiceOverlay::create(formatDate(day_, month_, year_), buttons,
                               [this](const std::string& id) { onDateAnswer(id); }));
}

void DesktopServices::dismissDatePicker() {
    // Closes the picker without reporting a date, and leaves a dialog of another kind open.
    if (dialogKind_ == Dialog::Date) closeDialog(false);
}

void DesktopServices::onDateAnswer(const std::string& id) {
    if (id == "ok") {
        closeDialog(false);
        HostCallbacks::changeDateValue(formatDate(day_, month_, year_));
    } else if (id == "cancel") {
        closeDialog(false);
    } else {
        // The step buttons are the only answers that keep a dialog open; the title is rewritten to
        // show the new date.
        stepDate(id);
        dialog_->setTitle(formatDate(day_, month_, year_));
    }
}

void DesktopServices::stepDate(const std::string& id) {
    // The last character gives the direction, so id must not be empty.
    int step = id.back() == '+' ? 1 : -1;
    // The day wraps within its month and does not carry over: one step up from 31 January gives 1
    // January.
    if (id.rfind("day", 0) == 0) day_ = wrap(day_ + step, 1, daysIn(month_, year_));
    if (id.rfind("month", 0) == 0) month_ = wrap(month_ + step, 1, 12);
    if (id.rfind("year", 0) == 0) year_ = wrap(year_ + step, kFirstYear, kLastYear);
    // A new month or year can be too short for the day: 31 January 2023 stepped to February
    // becomes the 28th, and stays the 28th on the step to March.
    if (day_ > daysIn(month_, year_)) day_ = daysIn(month_, year_);
}

bool DesktopServices::pickDate(int day, int month, int year) {
    if (!isShown(Dialog::Date)) {
        Log::error("DESKTOP: a date was given while no date picker is shown; ignored");
        return false;
    }
    // Checked before anything is stored, so a refused date leaves the picker's own date as it was.
    if (!isDate(day, month, year)) {
        Log::error("DESKTOP: %s is not a date; the picker stays open", formatDate(day, month, year).c_str());
        return false;
    }
    day_ = day;
    month_ = month;
    year_ = year;
    // Pressing the real OK button closes the picker and reports the date through onDateAnswer(),
    // as a user's choice would.
    return answer("ok");
}
