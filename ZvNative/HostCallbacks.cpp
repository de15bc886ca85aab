/*
 * Routes host events to the scene manager, the shown dedication page and the image picker. Most
 * handlers first pass a guard, isLaunched or shownPage, which logs and drops a call whose target
 * does not exist. A new date is checked in full before the scene manager is touched, so a refusal
 * changes nothing. The only state kept here is the reload count.
 */
#include "ZvNative/HostCallbacks.h"

#include "Classes/DedicationPage.h"
#include "Classes/ImagePicker.h"
#include "Classes/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"

using vesu::Log;

namespace {

int gReloadCount = 0;

bool isLaunched(const char* callback) {
    if (vesu::Application::getInstance()) return true;
    Log::error("HOST: %s before the book was launched; ignored", callback);
    return false;
}

// The number of characters of valid UTF-8, or -1 when it is not valid UTF-8.
int utf8Characters(const std::string& text) {
    using vesu::JniHelper;
    // The round trip turns every malformed sequence into U+FFFD, so only valid text comes back unchanged.
    if (JniHelper::utf16ToUtf8(JniHelper::utf8ToUtf16(text)) != text) return -1;
    int count = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the others counts code points: "é" is
    // C3 A9, where C3 counts and A9 does not, giving 1.
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

DedicationPage* shownPage(const char* callback) {
    DedicationPage* page = DedicationPage::getShown();
    if (!page) Log::info("HOST: %s with no dedication page on screen; ignored", callback);
    return page;
}

}  // namespace

void HostCallbacks::quitEngine() { SceneManager::quitEngine(); }

void HostCallbacks::changeDateValue(const std::string& utf8) {
    if (!isLaunched("changeDateValue")) return;
    int characters = utf8Characters(utf8);
    // This test must stay apart from the length test, which -1 would pass.
    if (characters < 0) {
        Log::error("HOST: changeDateValue with a date that is not UTF-8; the birthday stays");
        return;
    }
    // The limit is in characters, not bytes: 64 two-byte letters (128 bytes) are accepted, 65 are
    // refused.
    if (characters > kMaxDateCharacters) {
        Log::error("HOST: changeDateValue with a date of %d characters (at most %d); the birthday stays", characters,
                   kMaxDateCharacters);
        return;
    }
    SceneManager* manager = SceneManager::getInstance();
    manager->setBirthday(utf8);
    manager->saveAppData();
}

void HostCallbacks::refuseMissingDate() { Log::error("HOST: changeDateValue with no date (null); the birthday stays"); }

void HostCallbacks::playRecordFinished() {
    if (DedicationPage* page = shownPage("playRecordFinished")) page->playRecordFinished();
}

void HostCallbacks::startRecordFromMenu() {
    if (DedicationPage* page = shownPage("startRecordFromMenu")) page->startRecord();
}

void HostCallbacks::deleteRecordFromMenu() {
    if (DedicationPage* page = shownPage("deleteRecordFromMenu")) page->deleteRecord();
}

void HostCallbacks::reloadCache() {
    // The count is tested first, so a first call before launch logs no error.
    if (gReloadCount > 0 && isLaunched("reloadCache")) {
        SceneManager::getInstance()->switchPage(SceneList::SplashScreen, TransitionList::None, false);
        vesu::Director* director = vesu::Director::getInstance();
        director->resume();
        director->startAnimation();
    }
    // Calls ignored for want of a launch count too.
    ++gReloadCount;
}

int HostCallbacks::getReloadCount() { return gReloadCount; }

// May run off the engine thread, so keep engine calls, even the isLaunched guard, out of here.
void HostCallbacks::photoReady() { ImagePicker::setReady(); }

void HostCallbacks::photoCancelled() { ImagePicker::dismissed(); }

void HostCallbacks::photoDeleted() {
    if (isLaunched("deleteImage")) SceneManager::getInstance()->deleteImage();
    // Runs even before launch, so the picker's request still ends.
    ImagePicker::dismissed();
}
