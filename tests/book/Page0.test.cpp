// The dedication page on its real scene file, with the desktop host answering
// its calls: the name field, the birthday, the photo, the voice greeting and
// turning the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Classes/ImagePicker.h"
#include "Classes/MainMenuScene.h"
#include "Classes/Page0.h"
#include "Classes/PhotoFrame.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "ZvNative/HostCallbacks.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/VoiceRecorder.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/gfx/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextField.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::testkit::FaultyFileSystem;
using vesu::Point;

namespace {

SceneManager* manager() { return SceneManager::getInstance(); }
DesktopServices& host() { return DesktopServices::get(); }
vesu::InputDispatcher& keyboard() { return vesu::Director::getInstance()->getInputDispatcher(); }

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// on return. Call it before the book boots, or the settings come too late for the page that should
// show them.
void writeSettings(const DataFolder& data, const std::string& json) {
    std::ofstream(data.path() + "/settings.json") << json;
}

// Opens a store of its own on the file, so the answer comes from what was saved to disk and not
// from the name SceneManager holds in memory. A name that was never saved reads as "".
std::string storedName(const DataFolder& data) {
    return vesu::SettingsStore(data.path() + "/settings.json").getString("username", "");
}

// Reads in binary mode so that two reads can be compared byte for byte. A file that can't be
// opened gives an empty string, which is why callers check for empty before they keep the result
// as a baseline.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes a picture of one opaque colour in the data folder and returns its full path, the form in
// which pickPhoto() passes it to the host. Tests tell pictures apart by their size, not by their
// content.
std::string writePicture(const DataFolder& data, const std::string& name, int width, int height) {
    vesu::Image picture(width, height);
    picture.fill(vesu::Color4B(90, 160, 220, 255));
    std::string path = data.path() + "/" + name;
    picture.saveToFile(path);
    return path;
}

// Counts the recorded entries that equal `call` exactly, since the last HostRecorder::clear().
// Tests that want the calls of one step alone clear the recorder just before it.
size_t hostCalls(const std::string& call) {
    std::vector<std::string> calls = HostRecorder::calls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// Opens the dedication page (the intro played) and returns it.
Page0* openPage(BookHarness& book, bool manualFlip = true) {
    PageDriver(book).open(SceneList::Page0, English, manualFlip);
    // The running page is asked for anew on each frame, so a page that has gone ends the wait with
    // null. The 120 frames bound the wait in case the intro doesn't end.
    for (int frame = 0; frame < 120; ++frame) {
        Page0* page = PageDriver::running<Page0>();
        if (!page || page->getIsIntroDone()) return page;
        book.step();
    }
    // Reached when the intro is still running after the last frame: the page is returned all the
    // same, so a caller's null check proves that the page is open, not that its intro is over.
    return PageDriver::running<Page0>();
}

vesu::Node* member(Page0* page, const char* name) { return page->getMember(name); }

void tap(BookHarness& book, Page0* page, const char* name) { PageDriver(book).tap(member(page, name)); }

// Somewhere on the page that is none of its fields, buttons or the curl corner.
void tapElsewhere(BookHarness& book) { PageDriver(book).tapAt(PageDriver::pixelsOf(Point(683, 80))); }

// Begin and end are separate calls so that a test can let time pass or check the state while the
// finger is down. Both use finger 0 and look up the button's place at the moment of the call.
void touchButton(BookHarness& book, Page0* page, bool begin) {
    Point at = PageDriver::screenPointOf(member(page, "recordButton"));
    if (begin)
        book.touchBegin(0, at.x, at.y);
    else
        book.touchEnd(0, at.x, at.y);
}

// Tests compare the texture pointer before and after a change of state: a different pointer means
// that the button shows another picture.
vesu::Texture* buttonPicture(Page0* page) {
    return static_cast<vesu::Sprite*>(member(page, "recordButton"))->getTexture();
}

// The pictures in the photo frame (the photo picker's own node may hang there too).
std::vector<vesu::Sprite*> framePictures(Page0* page) {
    std::vector<vesu::Sprite*> pictures;
    if (!page->getPhoto()) return pictures;
    // The frame's children needn't be pictures, so those that aren't sprites are left out. Without
    // this the picker's own node would count as a photo.
    for (vesu::Node* child : page->getPhoto()->getChildren())
        if (auto* sprite = dynamic_cast<vesu::Sprite*>(child)) pictures.push_back(sprite);
    return pictures;
}

// The first sprite in child order, or null when the frame holds none or the page has no photo
// node.
vesu::Sprite* shownPhoto(Page0* page) {
    std::vector<vesu::Sprite*> pictures = framePictures(page);
    return pictures.empty() ? nullptr : pictures.front();
}

// Records a greeting through the page (the desktop's tone stands in for the microphone).
void recordGreeting(BookHarness& book, Page0* page) {
    // Call this on a page without a greeting: the first tap starts a recording only then, and over
    // an existing greeting it would play it instead. The second tap, half a second later, ends the
    // recording.
    tap(book, page, "recordButton");
    book.advance(0.5f);
    tap(book, page, "recordButton");
    book.step();
}

// Holds a finger on the record button until the host's menu shows.
void openRecordMenu(BookHarness& book, Page0* page) {
    // The menu opens after a hold of one second; 1.05 seconds is just past it. The finger is
    // lifted afterwards, which plays nothing because the state has already left Pressed.
    touchButton(book, page, true);
    book.advance(1.05f);
    touchButton(book, page, false);
}

// Asks for a photo by touching the frame and drops `file` on the host's prompt.
void pickPhoto(BookHarness& book, Page0* page, const std::string& file) {
    // A failed assertion here returns from this helper alone; the test that called it runs on. The
    // 1.1 seconds after the drop give the page time to take the picture before a caller looks at
    // the frame.
    tap(book, page, "photo");
    ASSERT_EQ(host().getShownDialog(), "photo");
    host().dropFile(file);
    book.advance(1.1f);
}

}  // namespace

// ---- the name ----

TEST(Page0, TheNameTakesTwentyCharactersAndANewlineClosesTheKeyboard) {
    // The three kinds differ in length: "a" is one byte, the emoji four bytes for one code point,
    // and the accented e three bytes for two code points. Twenty of the last make 60 bytes and 40
    // code points, so a limit counted in either unit would cut the name too early.
    const struct {
        const char* what;
        std::string character;
    } kinds[] = {{"letters", "a"}, {"emoji", "\xF0\x9F\x98\x80"}, {"combining marks", "e\xCC\x81"}};
    for (const auto& kind : kinds) {
        // Each kind gets a folder of its own; otherwise the name stored by the kind before would
        // already fill the field.
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            Page0* page = openPage(book);
            ASSERT_NE(page, nullptr);
            vesu::TextField* field = page->getNameField();
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->getPlaceHolder(), "_____________");
            tap(book, page, "labelName");
            ASSERT_TRUE(field->isAttachedWithIME());
            EXPECT_TRUE(page->isBlinking());
            std::string twenty;
            for (int i = 0; i < 20; ++i) {
                keyboard().insertText(kind.character);
                twenty += kind.character;
            }
            EXPECT_EQ(field->getString(), twenty) << kind.what;
            keyboard().insertText(kind.character);
            EXPECT_EQ(field->getString(), twenty) << kind.what << ": the 21st character is refused";
            // Two characters in one insertion are refused as well, and a refusal leaves the
            // keyboard open.
            keyboard().insertText("xy");
            EXPECT_EQ(field->getCharCount(), 20u) << kind.what;
            EXPECT_TRUE(field->isAttachedWithIME());

            // The newline acts as a command: it closes the keyboard and stores the name, and
            // doesn't become part of the text.
            keyboard().insertText("\n");
            EXPECT_FALSE(field->isAttachedWithIME()) << kind.what << ": the newline closes the keyboard";
            EXPECT_FALSE(page->isBlinking());
            // Blinking changes the opacity, so closing the field has to set it back to 255, or the
            // name could stay half faded.
            EXPECT_EQ(field->getOpacity(), 255);
            EXPECT_EQ(field->getString(), twenty);
            EXPECT_EQ(storedName(data), twenty) << kind.what;
        });
    }
}

// Twenty of the widest letter stay on the name's line: not over the crown
// before it, not past the dotted line's end.
TEST(Page0, ALongNameShrinksToItsLine) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        tap(book, page, "labelName");
        // Copied before any typing, so the name is measured against the line as it was when the
        // field opened.
        const vesu::Rect line = member(page, "labelName")->getBoundingBox();
        vesu::TextField* field = page->getNameField();
        keyboard().insertText("Ombrasi");
        book.step();
        EXPECT_FLOAT_EQ(field->getScaleX(), member(page, "labelName")->getScaleX()) << "a short name keeps its size";
        // Seven letters are in the field already, so thirteen more bring it exactly to the limit
        // of twenty. W is the wide letter that forces the shrinking.
        for (int i = 0; i < 13; ++i) keyboard().insertText("W");
        book.step();
        const vesu::Rect name = field->getBoundingBox();
        // Half a unit of slack on both sides allows for rounding in the scaled width.
        EXPECT_GE(name.getMinX(), line.getMinX() - 0.5f);
        EXPECT_LE(name.getMaxX(), line.getMaxX() + 0.5f);
        EXPECT_LT(field->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(field->getScaleX(), field->getScaleY()) << "shrunk, not squashed";
    });
}

TEST(Page0, TheNameIsStoredOnlyWhenTheKeyboardCloses) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        AnalyticsLog analytics;
        vesu::testkit::LogCapture log;
        tap(book, page, "labelName");
        EXPECT_EQ(analytics.count("logEvent Belongs to: Change name"), 1u);
        EXPECT_TRUE(log.contains("textClicked"));
        keyboard().insertText("Tarvok");
        // The blink is caught partway through a fade. Neither the manager nor the file may have
        // the name at this point, although it is already on screen.
        book.advance(0.3f);
        EXPECT_LT(page->getNameField()->getOpacity(), 255) << "the open field blinks";
        EXPECT_EQ(manager()->getUserName(), "");
        EXPECT_EQ(storedName(data), "");
        // A touch outside the field closes the keyboard, and that is what hands the name to the
        // manager and writes it to disk.
        tapElsewhere(book);
        EXPECT_TRUE(log.contains("textNotClicked"));
        EXPECT_FALSE(page->getNameField()->isAttachedWithIME());
        EXPECT_EQ(manager()->getUserName(), "Tarvok");
        EXPECT_EQ(storedName(data), "Tarvok");

        // Leaving the page with the keyboard open stores the name too.
        tap(book, page, "labelName");
        book.advance(0.3f);
        EXPECT_LT(page->getNameField()->getOpacity(), 255) << "it blinks again";
        // The field kept its text when it was reopened, so one more letter makes "Tarvoka". The
        // page is then left without closing the keyboard first.
        keyboard().insertText("a");
        manager()->switchPage(SceneList::Page1, TransitionList::None, false);
        book.step(2);
        EXPECT_EQ(storedName(data), "Tarvoka");
    });
}

TEST(Page0, DeletedLettersFlyOffToTheLeft) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        tap(book, page, "labelName");
        keyboard().insertText("Ombrasi");
        vesu::TextField* field = page->getNameField();
        // The flying letter is a new child of the page, so the count grows by one and the letter
        // is the last child. The field's own string is shortened at once and doesn't wait for the
        // flight.
        size_t before = page->getChildrenCount();
        keyboard().deleteBackward();
        EXPECT_EQ(field->getString(), "Ombras");
        ASSERT_EQ(page->getChildrenCount(), before + 1);
        auto* letter = dynamic_cast<vesu::Label*>(page->getChildren().back());
        ASSERT_NE(letter, nullptr);
        // The page drops the letter when its flight ends. This extra reference keeps it alive for
        // the checks after that, and the release below gives it back.
        letter->retain();
        EXPECT_EQ(letter->getString(), "i");
        EXPECT_EQ(letter->getColor(), static_cast<vesu::Label*>(member(page, "labelName"))->getColor());
        EXPECT_GT(letter->getPosition().x, field->getPosition().x) << "it leaves from the name's right end";
        EXPECT_FLOAT_EQ(letter->getPosition().y, field->getPosition().y);

        book.advance(0.5f);
        EXPECT_LT(letter->getPosition().x, field->getPosition().x);
        EXPECT_LT(letter->getOpacity(), 255);
        // With the half second before, 1.1 seconds have passed and the flight is over. For a
        // window 1000 wide the letter ends at x = -250, a quarter of the width beyond the left
        // edge.
        book.advance(0.6f);
        vesu::Size window = vesu::Director::getInstance()->getWinSize();
        EXPECT_EQ(letter->getParent(), nullptr) << "removed at the end";
        EXPECT_FLOAT_EQ(letter->getPosition().x, -0.25f * window.width);
        // The end height may lie anywhere in the upper half of the window, so it is checked as a
        // range. The spin may go either way, hence the absolute value: 5 x 360 = 1800 degrees.
        EXPECT_GE(letter->getPosition().y, 0.5f * window.height);
        EXPECT_LE(letter->getPosition().y, window.height);
        EXPECT_NEAR(std::fabs(letter->getRotation()), 1800.0f, 0.01f) << "five whole turns one way";
        EXPECT_EQ(letter->getOpacity(), 0);
        letter->release();
        EXPECT_EQ(field->getString(), "Ombras");
    });
}

// ---- the birthday ----

TEST(Page0, TheBirthdayShowsWhatTheHostReportsOnTheNextFrame) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getBirthdayField()->getPlaceHolder(), "__ __ ____");
        EXPECT_TRUE(page->getBirthdayField()->isShowingPlaceholder());
        tap(book, page, "labelDate");
        ASSERT_EQ(host().getShownDialog(), "date");
        // The host's answer isn't applied at once: the field is still empty until a frame has run.
        // Day and month are shown with two digits, so month 8 becomes "08".
        ASSERT_TRUE(host().pickDate(17, 8, 2019));
        EXPECT_EQ(page->getBirthdayField()->getString(), "");
        book.step();
        EXPECT_EQ(page->getBirthdayField()->getString(), "17 08 2019");
        // An empty value from the host clears the date, and the field goes back to its placeholder
        // on the next frame.
        HostCallbacks::changeDateValue("");
        book.step();
        EXPECT_TRUE(page->getBirthdayField()->isShowingPlaceholder());
        EXPECT_EQ(hostCalls("showDatePicker"), 1u);
    });
}

// ---- the voice greeting ----

TEST(Page0, ARecordingStopsByItselfAfterThirtySecondsAndTheMenuMusicComesBack) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        SoundManager* sound = SoundManager::getInstance();
        EXPECT_EQ(page->getRecordState(), Page0::Empty);
        // The picture of the empty state, kept so that the change of picture during a recording
        // can be seen.
        vesu::Texture* empty = buttonPicture(page);
        // Cleared here so that the counts below cover this recording and nothing from the start of
        // the page.
        HostRecorder::clear();
        tap(book, page, "recordButton");
        book.step();
        EXPECT_EQ(page->getRecordState(), Page0::Recording);
        EXPECT_TRUE(page->isRecordingUnderWay());
        EXPECT_EQ(hostCalls("initRecord"), 1u);
        EXPECT_EQ(hostCalls("startRecord"), 1u);
        EXPECT_FALSE(sound->isBGMPlaying(-1)) << "the music pauses while recording";
        EXPECT_NE(buttonPicture(page), empty);
        // Stops just short of the 30 second limit; the 0.3 seconds that follow carry the recording
        // to about 30.1 seconds and past it. The pair pins the limit from both sides.
        book.advance(29.8f);
        EXPECT_EQ(page->getRecordState(), Page0::Recording);
        EXPECT_EQ(hostCalls("stopRecord"), 0u);
        book.advance(0.3f);
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        EXPECT_FALSE(page->isRecordingUnderWay());
        EXPECT_EQ(hostCalls("stopRecord"), 1u);
        EXPECT_TRUE(sound->isBGMPlaying(music_vesu_intro)) << "the menu music again";
        EXPECT_TRUE(host().checkRecord());
        // Longer than a whole limit, so a timer that was still running or had started over would
        // show up as a second stopRecord.
        book.advance(31.0f);
        EXPECT_EQ(hostCalls("stopRecord"), 1u) << "the limit fires once";
    });
}

TEST(Page0, ATouchOverARecordingPlaysItAndAHeldOneOpensTheHostMenu) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        recordGreeting(book, page);
        ASSERT_EQ(page->getRecordState(), Page0::Recorded);
        vesu::Texture* play = buttonPicture(page);

        // A touch that begins and ends on the button plays the greeting; its end brings it back.
        HostRecorder::clear();
        // Touching down over a greeting only arms the button; what happens next depends on whether
        // the finger lifts, slides away or stays for a second.
        touchButton(book, page, true);
        EXPECT_EQ(page->getRecordState(), Page0::Pressed);
        touchButton(book, page, false);
        book.step();
        EXPECT_EQ(page->getRecordState(), Page0::Playing);
        EXPECT_EQ(hostCalls("playRecord"), 1u);
        EXPECT_NE(buttonPicture(page), play);
        // The tone's own length plus a little slack, so the greeting runs to its end and the
        // finish notice brings the page back to Recorded without a touch.
        book.advance(float(VoiceRecorder::kToneSeconds) + 0.2f);
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        EXPECT_EQ(buttonPicture(page), play);

        // A touch while playing stops it.
        tap(book, page, "recordButton");
        EXPECT_EQ(page->getRecordState(), Page0::Playing);
        tap(book, page, "recordButton");
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        // Counted since the last clear, so it covers both playbacks: the one that ran out by
        // itself and the one ended by a tap make a single stop call between them.
        EXPECT_EQ(hostCalls("stopPlayRecord"), 1u);

        // A finger that slides off the button plays nothing.
        touchButton(book, page, true);
        // Leaving the button takes the page out of Pressed at once, before the finger lifts, so
        // the later end of the touch finds nothing to play.
        book.touchMove(0, 10, 10);
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        book.touchEnd(0, 10, 10);

        // Held for a second: the host's menu, and the lifted finger plays nothing.
        HostRecorder::clear();
        touchButton(book, page, true);
        // 0.9 seconds is still a press; 0.15 more makes 1.05 and crosses the one second mark.
        book.advance(0.9f);
        EXPECT_EQ(page->getRecordState(), Page0::Pressed);
        book.advance(0.15f);
        EXPECT_EQ(page->getRecordState(), Page0::MenuShown);
        touchButton(book, page, false);
        book.step();
        EXPECT_EQ(hostCalls("showRecordButton"), 1u);
        EXPECT_EQ(hostCalls("playRecord"), 0u);
        EXPECT_EQ(host().getShownDialog(), "record");
        EXPECT_EQ(page->getRecordState(), Page0::MenuShown);

        // The menu's three answers.
        ASSERT_TRUE(host().answer("cancel"));
        // Cancel keeps the greeting and changes the state directly, without a frame in between.
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        openRecordMenu(book, page);
        ASSERT_TRUE(host().answer("again"));
        // The answer "again" goes straight into a new recording, so the tap that follows ends it
        // rather than playing.
        EXPECT_EQ(page->getRecordState(), Page0::Recording);
        book.advance(0.3f);
        tap(book, page, "recordButton");
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        openRecordMenu(book, page);
        ASSERT_TRUE(host().answer("delete"));
        // The state and the host's file are checked separately, since a page that only looked
        // empty would find the greeting again on its next start.
        book.step();
        EXPECT_EQ(page->getRecordState(), Page0::Empty);
        EXPECT_FALSE(host().checkRecord());
    });
}

TEST(Page0, RecordingAnswersReachOnlyTheDedicationPageOnScreenAndOnlyWhenAwaited) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        tap(book, page, "recordButton");
        ASSERT_EQ(page->getRecordState(), Page0::Recording);
        // The notice belongs to a playback, and none is running. If it were obeyed, the page would
        // show Recorded while the host was still recording.
        HostCallbacks::playRecordFinished();  // a late notice of an earlier playback
        EXPECT_EQ(page->getRecordState(), Page0::Recording) << "the recording goes on";
        tap(book, page, "recordButton");

        // A delete that reaches the page during a recording ends it; its 30 s limit goes with it.
        HostCallbacks::deleteRecordFromMenu();
        // The greeting was deleted just above, so this tap starts a second recording instead of
        // playing.
        tap(book, page, "recordButton");
        ASSERT_EQ(page->getRecordState(), Page0::Recording);
        HostRecorder::clear();
        HostCallbacks::deleteRecordFromMenu();
        EXPECT_EQ(page->getRecordState(), Page0::Empty);
        EXPECT_EQ(hostCalls("stopRecord"), 1u) << "the host's recorder is stopped";
        // One second past the limit. A limit left over from the deleted recording would fire in
        // this time and move the page out of Empty.
        book.advance(Page0::kRecordLimitSeconds + 1);
        EXPECT_EQ(page->getRecordState(), Page0::Empty) << "no limit left to stop a recording";
        tap(book, page, "recordButton");
        EXPECT_EQ(page->getRecordState(), Page0::Recording) << "a new recording can start";
        tap(book, page, "recordButton");

        // The switch needs frames to take effect; the null instance checked below proves that the
        // page is gone before the late answers are sent.
        manager()->switchPage(SceneList::Page1, TransitionList::None, false);
        book.step(2);
        ASSERT_EQ(Page0::getInstance(), nullptr);
        HostRecorder::clear();
        vesu::testkit::LogCapture log;
        HostCallbacks::startRecordFromMenu();
        HostCallbacks::deleteRecordFromMenu();
        HostCallbacks::playRecordFinished();
        book.step();
        // Three answers, three log lines: each callback notices for itself that there is no page,
        // and none of them passes a call on to the host.
        EXPECT_EQ(log.count("with no dedication page on screen; ignored"), 3u);
        EXPECT_TRUE(HostRecorder::calls().empty()) << "nothing recorded for a page that is gone";
    });
}

// ---- the photo ----

TEST(Page0, TheStoredPhotoIsScaledToFiveHundredOnItsShorterSide) {
    const struct {
        // The scale is 500 divided by the shorter side: 500 / 250 = 2, 500 / 500 = 1, 500 / 400 =
        // 1.25 and 500 / 300 for the widest picture. Square, wide and tall pictures are covered,
        // and so are small ones that must grow.
        int width, height;
        float scale;
    } photos[] = {{250, 250, 2.0f}, {1000, 500, 1.0f}, {400, 800, 1.25f}, {1200, 300, 500.0f / 300}};
    for (const auto& p : photos) {
        DataFolder data;
        // The picture and the setting that announces it are both in the folder before the book
        // boots, so the page loads them as a photo chosen earlier.
        writePicture(data, "profile_pic.png", p.width, p.height);
        writeSettings(data, R"({"image": true})");
        inFreshProcess([&] {
            BookHarness book(data.path());
            Page0* page = openPage(book);
            ASSERT_NE(page, nullptr);
            vesu::Sprite* photo = shownPhoto(page);
            ASSERT_NE(photo, nullptr);
            // The frame shows the very sprite the manager holds, so pointers are compared and not
            // sizes.
            EXPECT_EQ(photo, manager()->getProfilePic());
            EXPECT_EQ(photo->getTag(), Page0::kPhotoTag);
            EXPECT_FLOAT_EQ(photo->getScale(), p.scale) << p.width << " x " << p.height;
            EXPECT_FLOAT_EQ(std::min(p.width, p.height) * photo->getScale(), 500.0f);
            // Cut to the frame: its centred square, filling the frame's window and no more.
            const float side = float(std::min(p.width, p.height));
            EXPECT_EQ(photo->getContentSize(), vesu::Size(side, side)) << p.width << " x " << p.height;
            // The cut is centred on the longer side: 1000 x 500 keeps a 500 square starting at
            // (250, 0), and 400 x 800 a 400 square starting at (0, 200).
            EXPECT_EQ(photo->getTextureRect().origin, Point((p.width - side) / 2, (p.height - side) / 2));
            vesu::Node* photoNode = member(page, "photo");
            const vesu::Rect shown = PhotoFrame::touchArea(photoNode);
            const vesu::Rect box = photo->getBoundingBox();
            // The two boxes are in different spaces: the photo's is relative to the photo node,
            // the frame's touch area to that node's parent. Each goes through its own node to
            // world space before the corners are compared.
            const Point low = photoNode->convertToWorldSpace(box.origin), high = photoNode->convertToWorldSpace(
                                                                              Point(box.getMaxX(), box.getMaxY()));
            const Point frameLow = photoNode->getParent()->convertToWorldSpace(shown.origin);
            const Point frameHigh = photoNode->getParent()->convertToWorldSpace(Point(shown.getMaxX(), shown.getMaxY()));
            EXPECT_NEAR(low.x, frameLow.x, 0.01f);
            EXPECT_NEAR(low.y, frameLow.y, 0.01f);
            EXPECT_NEAR(high.x, frameHigh.x, 0.01f);
            EXPECT_NEAR(high.y, frameHigh.y, 0.01f);
        });
    }
    // Without a sprite there is nothing to scale, and the result is 0. This needs no book, so it
    // runs outside the fresh process.
    EXPECT_EQ(PhotoFrame::fill(nullptr), 0.0f);
}

// The default picture's camera badge (centred at (318, 318) of the 420 x 420
// picture, 52 across its radius) is part of the photo button.
TEST(Page0, TheCameraBadgeOpensThePhotoPicker) {
    // The badge's centre and a point on either side along the diagonal. (350, 350) is about 45
    // from the centre and (290, 290) about 40, both within the radius of 52.
    for (const Point at : {Point(318, 318), Point(350, 350), Point(290, 290)}) {
        // A new process for each point, so that a dialog opened by one touch can't pass the check
        // for the next.
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path(), 1366, 768, true);
            Page0* page = openPage(book);
            ASSERT_NE(page, nullptr);
            vesu::Sprite* picture = shownPhoto(page);
            ASSERT_NE(picture, nullptr);
            ASSERT_EQ(picture->getContentSize(), vesu::Size(420, 420));
            // Node coordinates run upwards, so the row is flipped: the badge's centre at row 318
            // lies at y = 420 - 318 = 102.
            const Point inPicture(at.x, 420 - at.y);  // the picture's rows run downwards
            const Point onScreen = picture->convertToWorldSpace(inPicture);
            PageDriver(book).tapAt(PageDriver::pixelsOf(onScreen));
            EXPECT_EQ(host().getShownDialog(), "photo") << at.x << ", " << at.y;
        });
    }
}

TEST(Page0, ATouchOnThePhotoPicksAPictureAndDeletingItBringsTheDefaultBack) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        vesu::Sprite* defaultPicture = shownPhoto(page);
        ASSERT_NE(defaultPicture, nullptr);
        // The default picture follows the same rule as a chosen one: 420 wide at a scale of about
        // 1.19 gives 500.
        EXPECT_FLOAT_EQ(defaultPicture->getContentSize().width * defaultPicture->getScale(), 500.0f);

        AnalyticsLog analytics;
        pickPhoto(book, page, writePicture(data, "chosen.png", 300, 300));
        EXPECT_EQ(analytics.count("logEvent Belongs to: change photo"), 1u);
        vesu::Sprite* chosen = shownPhoto(page);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen, manager()->getProfilePic());
        // The content size is the unscaled one, so 300 tells the chosen picture from the default
        // at 420, although both fill the same frame.
        EXPECT_EQ(chosen->getContentSize().width, 300);
        EXPECT_TRUE(manager()->isPhotoStored());

        tap(book, page, "photo");
        ASSERT_EQ(host().getShownDialog(), "photo");
        ASSERT_TRUE(host().answer("delete"));
        EXPECT_FALSE(manager()->isPhotoStored());
        // The same default sprite as at the start is back in the frame, and the chosen one no
        // longer hangs beside it.
        EXPECT_EQ(shownPhoto(page), defaultPicture);
        EXPECT_EQ(framePictures(page).size(), 1u) << "only the default picture";
    });
}

TEST(Page0, AFailingDiskLosesNeitherTheStoredPhotoNorTheGreetingNorTheSettings) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        pickPhoto(book, page, writePicture(data, "first.png", 320, 320));
        recordGreeting(book, page);
        manager()->setUserName("Ayu");
        manager()->saveAppData();
        // The baselines are read after the photo, the greeting and the settings have been saved.
        // The checks in the loop compare whole files with them, so a partly written file would be
        // noticed.
        const std::string photo = readBytes(data.path() + "/profile_pic.png");
        const std::string greeting = readBytes(VoiceRecorder::filePath());
        const std::string settings = readBytes(data.path() + "/settings.json");
        ASSERT_FALSE(photo.empty());
        ASSERT_FALSE(greeting.empty());
        // Written while the disk still works, because the faults below cover this folder too.
        const std::string second = writePicture(data, "second.png", 640, 480);

        for (FaultyFileSystem::Fault fault : vesu::testkit::kEveryWriteFault) {
            SCOPED_TRACE(FaultyFileSystem::nameOf(fault));
            FaultyFileSystem disk(fault, data.path() + "/");
            vesu::FileUtils::getInstance().setFileSystemCalls(disk);
            vesu::testkit::LogCapture log;
            // The failed save is reported in the log. What counts comes later: the photo file on
            // disk must still be the first one.
            pickPhoto(book, page, second);
            EXPECT_TRUE(log.contains("saveImage: could not write"));
            openRecordMenu(book, page);
            ASSERT_TRUE(host().answer("again"));
            book.advance(0.3f);
            tap(book, page, "recordButton");
            // Recording again must not cost the old greeting when the new one can't be written, so
            // the page returns to Recorded and not to Empty.
            EXPECT_TRUE(log.contains("the greeting recorded before stays"));
            EXPECT_EQ(page->getRecordState(), Page0::Recorded);
            manager()->setUserName("Budi");
            manager()->saveAppData();
            EXPECT_TRUE(log.contains("STORE: flush of " + data.path() + "/settings.json failed"));
            // The real calls go back before `disk` leaves scope at the end of the pass, and before
            // the next one installs its own fault.
            vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
            EXPECT_EQ(readBytes(data.path() + "/profile_pic.png"), photo);
            EXPECT_EQ(readBytes(VoiceRecorder::filePath()), greeting);
            EXPECT_EQ(readBytes(data.path() + "/settings.json"), settings);
            // Puts the name in memory back in line with the file, so that the next pass has a
            // change to save again and a later save still carries the name the second process
            // expects.
            manager()->setUserName("Ayu");
        }
    });
    // A new process knows only what is in the folder. A width of 320 means the first photo; the
    // second one, 640 x 480, would have been cut to 480.
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(shownPhoto(page), nullptr);
        EXPECT_EQ(shownPhoto(page)->getContentSize().width, 320) << "the photo stored before";
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        EXPECT_EQ(manager()->getUserName(), "Ayu");
    });
}

// ---- turning ----

TEST(Page0, InDragModeTheButtonsHideAndThePageTurnsForwardAtOnce) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        pages.open(SceneList::Page0);
        Page0* page = PageDriver::running<Page0>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isPageComplete()) << "complete before its intro ends";
        EXPECT_FALSE(member(page, "nextButton")->isVisible());
        EXPECT_FALSE(member(page, "prevButton")->isVisible());
        pages.curlForward();
        book.step(2);
        EXPECT_NE(PageDriver::runningPage(), nullptr);
        // The expected name is a std::string so that the text is compared and not a pointer.
        EXPECT_EQ(PageDriver::runningPage()->getProfile().className, std::string("Page1"));
    });
}

TEST(Page0, TheLeftEdgeTurnsBackToTheCover) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        PageDriver(book).drag(PageDriver::pixelsOf(Point(10, 300)), PageDriver::pixelsOf(Point(900, 320)), 40);
        EXPECT_EQ(page->simulationDirection, 2);
        // A turn covers the page width in steps of kTurnStep, one a frame. The division is cut to
        // a whole number, and the 4 extra frames cover the remainder and the change of scene:
        // width 1000 with step 30 would give 33 + 4 = 37.
        book.step(int(VisibleRect::size().width / TurnablePage::kTurnStep) + 4);
        EXPECT_NE(PageDriver::running<MainMenuScene>(), nullptr);
    });
}

TEST(Page0, WithButtonsTheyTurnThePageOnceTheIntroHasEnded) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Opened directly because openPage() waits for the intro, and the locked buttons can be
        // seen only before it ends.
        PageDriver(book).open(SceneList::Page0, English, /*manualFlip=*/false);
        Page0* page = PageDriver::running<Page0>();
        ASSERT_NE(page, nullptr);
        auto* next = static_cast<vesu::MenuItemImage*>(member(page, "nextButton"));
        auto* back = static_cast<vesu::MenuItemImage*>(member(page, "prevButton"));
        EXPECT_TRUE(next->isVisible());
        EXPECT_FALSE(page->isPageComplete());
        EXPECT_FALSE(next->isEnabled());
        book.advance(1.2f);
        EXPECT_TRUE(next->isEnabled());
        EXPECT_TRUE(back->isEnabled());
        vesu::testkit::LogCapture log;
        PageDriver(book).tap(next);
        // Both buttons are locked as soon as one is used, so a second tap can't start another turn
        // while the first is under way.
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(back->isEnabled());
        book.advance(2.0f);
        EXPECT_TRUE(log.contains("SCENE: switched to Page1"));
        EXPECT_NE(PageDriver::runningPage(), nullptr);
    });
}

TEST(Page0, TheCornerSwaysEveryFourSecondsInDragMode) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        // A reference to the page's live hint, not a copy: the reads in the loop below depend on
        // seeing it change from frame to frame.
        const CornerHint& hint = page->getHint();
        const float rest = VisibleRect::size().width - TurnablePage::kRestingInsetX;
        // Half of the four second wait, so the corner must still lie at its resting place.
        book.advance(2.0f);
        EXPECT_FLOAT_EQ(hint.hintCurlX, rest) << "still waiting";
        float lowest = rest;
        float idleBefore = hint.hintIdleTime;
        int frames = 0;
        // The idle time grows or holds until the sway is over and then drops back, which ends the
        // loop. The 300 frames are a bound for a sway that never comes to its end.
        for (; frames < 300 && hint.hintIdleTime >= idleBefore; ++frames) {
            idleBefore = hint.hintIdleTime;
            book.step();
            lowest = std::min(lowest, hint.hintCurlX);
        }
        ASSERT_LT(frames, 300) << "the sway never ended";
        // The corner moves in whole steps and turns after passing 40 points, so the lowest place
        // lies between 40 and 42 points from rest.
        EXPECT_LT(lowest, rest - 40.0f) << "40 points in";
        EXPECT_GE(lowest, rest - 42.0f);
        EXPECT_GT(hint.hintCurlX, rest) << "and back, then waiting again";
        EXPECT_FALSE(hint.hintCurlReturning);
    });
}

// ---- everything together ----

TEST(Page0, EverythingEnteredSurvivesARestart) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        tap(book, page, "labelName");
        keyboard().insertText("Ombrasi Kecil");
        keyboard().insertText("\n");
        tap(book, page, "labelDate");
        // A leap day, valid because 2020 is a leap year. No step is needed here: the frames run by
        // pickPhoto() deliver the date to the page.
        ASSERT_TRUE(host().pickDate(29, 2, 2020));
        pickPhoto(book, page, writePicture(data, "child.png", 360, 420));
        recordGreeting(book, page);
    });
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getNameField()->getString(), "Ombrasi Kecil");
        EXPECT_EQ(page->getBirthdayField()->getString(), "29 02 2020");
        ASSERT_NE(shownPhoto(page), nullptr);
        EXPECT_EQ(shownPhoto(page)->getContentSize().width, 360);
        // The picture was 360 x 420, so the shorter side is its width and the scale is 500 / 360,
        // about 1.39.
        EXPECT_FLOAT_EQ(shownPhoto(page)->getScale(), 500.0f / 360);
        EXPECT_EQ(page->getRecordState(), Page0::Recorded);
        openRecordMenu(book, page);
        ASSERT_TRUE(host().answer("delete"));
    });
    // A third start is needed because the process that deleted the greeting could show Empty from
    // memory alone.
    inFreshProcess([&] {
        BookHarness book(data.path());
        Page0* page = openPage(book);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getRecordState(), Page0::Empty) << "the deleted greeting stays deleted";
    });
}
