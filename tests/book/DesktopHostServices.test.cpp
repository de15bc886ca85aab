#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Classes/SceneManager.h"
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/LinkOpener.h"
#include "desktop/bridge/VoiceRecorder.h"
#include "engine/director/Director.h"
#include "tests/book/BookHarness.h"
#include "tests/book/DedicationDouble.h"
#include "tests/book/FreshProcess.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::DedicationDouble;
using book::testkit::inFreshProcess;

namespace {

DesktopServices& host() { return DesktopServices::get(); }

// Tests that only need some dedication page to receive the host's notices ignore the returned
// pointer.
DedicationDouble* bootWithPage(BookHarness& book) {
    book.launch();
    book.advance(4.5f);  // past the splash, onto the cover
    return DedicationDouble::show();
}

// A missing file reads as an empty string, because a stream that failed to open is at its end at
// once. Two reads of a missing file therefore compare equal.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DesktopRecorder, WithoutAMicrophoneATonePlaysBackAndEndsWithTheFinishedNotice) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        DedicationDouble* page = bootWithPage(book);
        EXPECT_FALSE(JNICalls::checkRecord());
        vesu::testkit::LogCapture log;
        JNICalls::initRecord();
        JNICalls::startRecord();
        // Only 0.5 s pass between start and stop, yet the file checked below lasts the tone's 1.5
        // s: its length comes from the tone, not from the time spent recording.
        book.advance(0.5f);
        JNICalls::stopRecord();
        EXPECT_EQ(log.count("a 1.5 s tone stands in for the greeting"), 1u);
        EXPECT_TRUE(JNICalls::checkRecord());
        EXPECT_NEAR(VoiceRecorder::fileSeconds(), VoiceRecorder::kToneSeconds, 0.01);

        JNICalls::playRecord();
        // 1.3 s falls short of the 1.5 s tone and the further 0.4 s make 1.7 s, so the notice must
        // arrive between the two checks.
        book.advance(1.3f);
        EXPECT_TRUE(page->events.empty()) << "finished before the greeting's end";
        book.advance(0.4f);
        EXPECT_EQ(page->events, std::vector<std::string>{"playRecordFinished"});

        JNICalls::playRecord();
        book.advance(0.5f);
        JNICalls::stopPlayRecord();
        // Stopped at 0.5 s, this playback would have ended within these 2 s. The single event left
        // in the list is the first playback's.
        book.advance(2.0f);
        EXPECT_EQ(page->events.size(), 1u) << "a stopped playback sends no notice";
    });
}

TEST(DesktopRecorder, TheRecordMenuAlwaysAnswers) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        DedicationDouble* page = bootWithPage(book);
        JNICalls::startRecord();
        JNICalls::stopRecord();
        const struct {
            const char* choice;
            // The event the page must receive for the choice. The delete row stands last because
            // it removes the recording, and the check after the loop and the last playback need it
            // gone.
            const char* heard;
        } answers[] = {{"cancel", "playRecordFinished"}, {"again", "startRecord"}, {"delete", "deleteRecord"}};
        for (const auto& a : answers) {
            // Emptied each round, since the comparison below is with the whole list.
            page->events.clear();
            JNICalls::showRecordButton();
            ASSERT_EQ(host().getShownDialog(), "record");
            book.step();
            EXPECT_TRUE(page->events.empty()) << "the menu waits for a choice";
            EXPECT_TRUE(host().answer(a.choice));
            EXPECT_EQ(page->events, std::vector<std::string>{a.heard}) << a.choice;
            EXPECT_EQ(host().getShownDialog(), "");
        }
        EXPECT_FALSE(JNICalls::checkRecord()) << "delete removed the file";

        // A menu that another dialog replaces still answers: as it was.
        page->events.clear();
        // Raising the date picker over the open menu gives the page the same notice as the cancel
        // choice, so the page is not left waiting.
        JNICalls::showRecordButton();
        JNICalls::showDatePicker();
        EXPECT_EQ(page->events, std::vector<std::string>{"playRecordFinished"});

        // Nothing to play: the notice still comes, on the next frame.
        page->events.clear();
        JNICalls::playRecord();
        book.step();
        EXPECT_EQ(page->events, std::vector<std::string>{"playRecordFinished"});
    });
}

TEST(DesktopRecorder, AnUnwritableDataFolderKeepsTheGreetingRecordedBefore) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        bootWithPage(book);
        JNICalls::startRecord();
        JNICalls::stopRecord();
        // Read while the real file calls are in place, as the reference for the comparison after
        // the failed recording.
        std::string before = readFile(VoiceRecorder::filePath());
        vesu::testkit::FaultyFileSystem readOnly(vesu::testkit::FaultyFileSystem::Fault::ReadOnlyFolder,
                                                  data.path() + "/");
        vesu::FileUtils::getInstance().setFileSystemCalls(readOnly);
        vesu::testkit::LogCapture log;
        JNICalls::startRecord();
        book.advance(0.2f);
        JNICalls::stopRecord();
        // The real calls return before the checks, so checkRecord is asked with the fault gone.
        vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
        EXPECT_TRUE(log.contains("the greeting recorded before stays"));
        EXPECT_EQ(readFile(VoiceRecorder::filePath()), before);
        EXPECT_TRUE(JNICalls::checkRecord());
    });
}

TEST(DesktopDatePicker, ReportsTheChosenDateThroughTheBirthdayCallback) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        bootWithPage(book);
        // The last day but one of a leap February: a day more is 29 02 2020, and a year more from
        // there has to fall back to 28 02 2021.
        SceneManager::getInstance()->setBirthday("28 02 2020");
        JNICalls::showDatePicker();
        ASSERT_EQ(host().getShownDialog(), "date");
        EXPECT_EQ(host().getShownTitle(), "28 02 2020") << "starts at the stored birthday";
        host().answer("day+");
        EXPECT_EQ(host().getShownTitle(), "29 02 2020");
        host().answer("year+");
        EXPECT_EQ(host().getShownTitle(), "28 02 2021") << "no 29 February in 2021";
        host().answer("ok");
        EXPECT_EQ(SceneManager::getInstance()->getBirthday(), "28 02 2021");

        JNICalls::showDatePicker();
        // A refused date leaves the picker open, which is why the next pickDate succeeds without
        // another showDatePicker.
        EXPECT_FALSE(host().pickDate(31, 2, 2019));
        EXPECT_TRUE(host().pickDate(17, 8, 2019));
        EXPECT_EQ(SceneManager::getInstance()->getBirthday(), "17 08 2019");

        JNICalls::showDatePicker();
        JNICalls::dismissDatePicker();
        EXPECT_EQ(host().getShownDialog(), "");
        EXPECT_FALSE(host().pickDate(1, 1, 2020)) << "no picker shown";
        EXPECT_EQ(SceneManager::getInstance()->getBirthday(), "17 08 2019");
    });
}

TEST(DesktopQuitQuestion, NoKeepsTheBookAndYesEndsIt) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        bootWithPage(book);
        JNICalls::quitQuestionAndroid();
        // The point (683, 384) is the middle of a 1366 x 768 screen, so this tap lands 100 pixels
        // above the centre.
        book.tap(683, 384 - 100);  // on the panel, beside the buttons: nothing
        EXPECT_EQ(host().getShownDialog(), "quit");
        book.tap(683 + 120, 384 + 70);  // on "No" (the panel is centred; pixels from the top)
        EXPECT_EQ(host().getShownDialog(), "");
        // Two frames pass before the check, so an ending that takes effect on a later frame would
        // be seen too.
        book.step(2);
        EXPECT_FALSE(vesu::Director::getInstance()->isEnded());
        JNICalls::quitQuestionAndroid();
        // An unknown answer is refused and leaves the question standing, so the "yes" after it
        // still has something to answer.
        EXPECT_FALSE(host().answer("maybe"));
        EXPECT_TRUE(host().answer("yes"));
        book.step(2);
        EXPECT_TRUE(vesu::Director::getInstance()->isEnded());
    });
}

TEST(DesktopLinks, OnlyWebLinksAreOpenedAndTheLinkIsOneArgumentToTheOpener) {
    // The scheme is compared without regard to case. A missing host, a space or a line break makes
    // a link unopenable, while $, brackets and semicolons are allowed, because the link is passed
    // on as one argument.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {{"https://kavro.example/books", true}, {"HTTP://kavro.example/", true},
                 {"http://kavro.example/$(touch%20x);rm", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},  {"ftp://kavro.example/", false},
                 {"https://", false},             {"https://kavro.example/a b", false},
                 {"https://kavro.example/\n--new-window", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(LinkOpener::isOpenable(c.url), c.openable) << c.url;

    DataFolder data;
    inFreshProcess([&] {
        std::string opener = data.path() + "/opener";
        std::string marker = data.path() + "/marker";
        // The script writes its argument count and then each argument, every one followed by a
        // bar, so one argument X gives "1|X|". The temporary stream closes at the end of the
        // statement, so the script is complete before it is run.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << data.path() << "/args\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        LinkOpener::setProgram(opener);
        // The link carries an ampersand, $(...), a quote and a semicolon, characters a shell would
        // act on. Finding it unchanged as argument one shows that it was not split or interpreted
        // on the way.
        std::string url = "https://kavro.example/x?a=1&b=$(touch%20" + marker + ")';touch%20" + marker;
        EXPECT_TRUE(LinkOpener::open(url));
        // The opener runs as a process of its own, so its output is polled for, up to 200 times 10
        // ms, about 2 s.
        for (int i = 0; i < 200 && !std::filesystem::exists(data.path() + "/args"); ++i) usleep(10000);
        // The shell creates the args file before printf fills it; the short extra wait lets the
        // text arrive after the name appears.
        usleep(20000);
        EXPECT_EQ(readFile(data.path() + "/args"), "1|" + url + "|");
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_FALSE(LinkOpener::open("file:///bin/sh"));
        EXPECT_FALSE(JNICalls::isAppInstalled("com.kavro.another"));
    });
}
