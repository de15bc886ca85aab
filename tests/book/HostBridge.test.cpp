/*
 * Exercises the bridge between the book and its host in both directions: calls the book sends out,
 * and answers the host sends back through HostCallbacks. Each test runs the book in a forked child
 * on a data folder the parent owns. The photo tests share one path: pickImage opens the host's
 * dialog, dropFile answers it, and a poll about a second of book time later loads the file, stores
 * it as profile_pic.png and gives SceneManager the new sprite. When input or the disk is bad, the
 * tests check that the earlier state survives both in memory and in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Classes/ImagePicker.h"
#include "Classes/PhotoFrame.h"
#include "Classes/SceneManager.h"
#include "ZvNative/HostCallbacks.h"
#include "ZvNative/ZvNativeCalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Sprite.h"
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

// The temporary stream closes at the end of the statement, so the bytes are in the file when the
// call returns. Binary mode keeps them exactly as given.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string writePicture(const DataFolder& data, const std::string& name, int width, int height) {
    vesu::Image picture(width, height);
    picture.fill(vesu::Color4B(200, 120, 60, 255));
    std::string path = data.path() + "/" + name;
    picture.saveToFile(path);
    return path;
}

// A PNG whose header claims 20000 x 20000 pixels.
std::string hugePngHeader() {
    std::string png = readBytes(VESU_ASSETS_DIR "/ccbResources/UI/pic_default.png");
    // Writes four bytes, highest first, as PNG stores its numbers: 20000 is 0x4E20 and becomes 00
    // 00 4E 20.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // name, which puts the width at byte 16 and the height at byte 20. At four bytes a pixel the
    // claimed size would need 1.6 GB.
    put32(16, 20000);
    put32(20, 20000);
    return png;
}

// Boots the book (drawing, so photos can be saved) to the cover, which stays,
// and puts a dedication page stand-in into it.
DedicationDouble* bootWithPage(BookHarness& book) {
    book.launch();
    book.advance(4.5f);
    return DedicationDouble::show();
}

// The desktop host's photo picker, answered with a file, then the next poll.
void pickPhoto(BookHarness& book, DedicationDouble* page, const std::string& file) {
    // A failed ASSERT here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
    ASSERT_EQ(DesktopServices::get().getShownDialog(), "photo");
    DesktopServices::get().dropFile(file);
    // The photo is loaded by a poll and not by the drop itself: after 0.5 s a request is still
    // working, after 1.1 s it is done.
    book.advance(1.1f);
}

}  // namespace

TEST(NativeCalls, ForwardsItsHostCallsAndAnswersTheRestItself) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        // Forgets what the launch itself asked of the host, since the list below is compared
        // whole.
        HostRecorder::clear();
        ZvNativeCalls::openURL("mailto:nobody");  // refused by the desktop opener, but forwarded
        ZvNativeCalls::initRecord();
        ZvNativeCalls::showRecordButton();
        ZvNativeCalls::closeLoadingDialog();
        // This call and the four after it must be missing from the recorded list: they are
        // answered without reaching the host.
        ZvNativeCalls::checkMic();
        ZvNativeCalls::checkRecord();
        ZvNativeCalls::deleteRecord();
        ZvNativeCalls::showImagePicker();
        ZvNativeCalls::startRecordFromMenu();
        EXPECT_EQ(HostRecorder::calls(), (std::vector<std::string>{"openURL mailto:nobody", "initRecord",
                                                                   "showRecordButton", "closeLoadingDialog"}));
        // The name is only given a leading slash, with no folder before it, so an empty name
        // yields the slash alone.
        EXPECT_EQ(ZvNativeCalls::getFilePath("dlc.txt"), "/dlc.txt");
        EXPECT_EQ(ZvNativeCalls::getFilePath(""), "/");
        EXPECT_FALSE(ZvNativeCalls::isNetworkConnected());
        EXPECT_EQ(ZvNativeCalls::getInputDialogValue(), "");
    });
}

TEST(HostCallbacks, ADateIsStoredAndSavedAtOnceAndBadDatesKeepTheOldOne) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        vesu::testkit::LogCapture log;
        HostCallbacks::changeDateValue("17 08 2019");
        // A second store opened on the same file, with no frame stepped since the callback, shows
        // that the date was written to disk within the call.
        vesu::SettingsStore reread(data.path() + "/settings.json");
        EXPECT_EQ(reread.getString("birthday", ""), "17 08 2019");
        // Four ways to be refused: 10240 characters, a lead byte followed by one that cannot
        // continue it, two bytes that never occur in UTF-8, and a three-byte character cut after
        // its second byte.
        const std::string bad[] = {std::string(10 * 1024, '7'), "17 \xC3\x28 2019", "\xFF\xFE", "17 08 \xE2\x82"};
        for (const std::string& date : bad) {
            HostCallbacks::changeDateValue(date);
            EXPECT_EQ(SceneManager::getInstance()->getBirthday(), "17 08 2019");
        }
        EXPECT_EQ(log.count("the birthday stays"), 4u);
        // The greatest allowed length is itself accepted. A row of x is no date and is stored all
        // the same, so the callback judges length and encoding, not the calendar.
        HostCallbacks::changeDateValue(std::string(HostCallbacks::kMaxDateCharacters, 'x'));
        EXPECT_EQ(SceneManager::getInstance()->getBirthday().size(), size_t(HostCallbacks::kMaxDateCharacters));
        // Empty text is not a bad date: it clears the birthday.
        HostCallbacks::changeDateValue("");
        EXPECT_EQ(SceneManager::getInstance()->getBirthday(), "");
    });
}

TEST(HostCallbacks, RecordingAnswersReachOnlyADedicationPageOnScreen) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        vesu::testkit::LogCapture log;
        HostCallbacks::startRecordFromMenu();
        HostCallbacks::deleteRecordFromMenu();
        HostCallbacks::playRecordFinished();
        EXPECT_EQ(log.count("with no dedication page on screen; ignored"), 3u);

        DedicationDouble* page = DedicationDouble::show();
        // This reference keeps the double alive after it leaves the scene, so that its event list
        // can still be read.
        page->retain();
        HostCallbacks::startRecordFromMenu();
        HostCallbacks::deleteRecordFromMenu();
        HostCallbacks::playRecordFinished();
        EXPECT_EQ(page->events, (std::vector<std::string>{"startRecord", "deleteRecord", "playRecordFinished"}));
        page->removeFromParentAndCleanup(true);  // off screen, still alive
        HostCallbacks::playRecordFinished();
        EXPECT_EQ(page->events.size(), 3u);
        // Gives up the reference taken above; page must not be used after this line.
        page->release();  // destroyed: unregistered
        HostCallbacks::playRecordFinished();
        // Three answers before the page was shown, one while it was off screen and one after its
        // end make five.
        EXPECT_EQ(log.count("with no dedication page on screen; ignored"), 5u);
    });
}

// A fresh photo fills the dedication page's frame at once and is cut to it,
// as the page shows it after a restart: wide, tall and square.
TEST(ImagePicker, AFreshPhotoFillsItsFrameAndIsCutToIt) {
    const struct {
        int width, height;
    } photos[] = {{600, 300}, {300, 450}, {420, 420}};
    for (const auto& p : photos) {
        DataFolder data;
        // Every picture size gets its own folder and process, so no photo stored by an earlier
        // round is found.
        inFreshProcess([&] {
            BookHarness book(data.path(), 1366, 768, true);
            DedicationDouble* page = bootWithPage(book);
            std::string file = writePicture(data, "chosen.png", p.width, p.height);
            pickPhoto(book, page, file);
            vesu::Sprite* shown = ImagePicker::getLastSprite();
            ASSERT_NE(shown, nullptr);
            // The frame is square, so the shorter side decides the cut: 600 x 300 is shown as 300
            // x 300 and scaled by kSide / 300.
            const float side = float(std::min(p.width, p.height));
            EXPECT_EQ(shown->getContentSize(), vesu::Size(side, side)) << p.width << " x " << p.height;
            EXPECT_FLOAT_EQ(shown->getScale(), PhotoFrame::kSide / side);
            // Only the sprite is cut. The file keeps the full size, so the cut has to be made
            // again whenever the stored photo is shown.
            vesu::Image stored = vesu::Image::loadFromFile(data.path() + "/profile_pic.png");
            EXPECT_EQ(stored.getWidth(), p.width) << "the stored photo is the whole picture";
            EXPECT_EQ(stored.getHeight(), p.height);
        });
    }
}

TEST(ImagePicker, APictureBecomesTheSavedPhotoAndDeletingBringsTheDefaultBack) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        DedicationDouble* page = bootWithPage(book);
        std::string file = writePicture(data, "chosen.png", 300, 400);
        ASSERT_TRUE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
        // While one request is open a second is refused, and the first stays valid: the file
        // dropped next still answers it.
        EXPECT_FALSE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
        DesktopServices::get().dropFile(file);
        book.advance(0.5f);
        EXPECT_TRUE(ImagePicker::isWorking()) << "loaded before the poll";
        book.advance(0.6f);
        SceneManager* manager = SceneManager::getInstance();
        vesu::Sprite* photo = manager->getProfilePic();
        EXPECT_EQ(photo, ImagePicker::getLastSprite());
        EXPECT_EQ(photo->getContentSize().width, 300);
        // A 300 x 400 picture is cut to 300 x 300, so 500 / 300, about 1.67, stretches it over the
        // frame.
        EXPECT_FLOAT_EQ(photo->getScale(), 500.0f / 300) << "it fills the frame";
        EXPECT_EQ(photo->getParent(), page->getPhoto());
        EXPECT_TRUE(manager->isPhotoStored());
        EXPECT_EQ(vesu::Image::loadFromFile(data.path() + "/profile_pic.png").getWidth(), 300);

        HostCallbacks::photoDeleted();
        EXPECT_FALSE(manager->isPhotoStored());
        // Exactly one child means that the deleted photo was taken out of the frame and not merely
        // covered by the default picture.
        ASSERT_EQ(page->getPhoto()->getChildrenCount(), 1u);
        EXPECT_EQ(page->getPhoto()->getChildren().front(), manager->getProfilePic());
        // The default picture is 420 points wide, and 420 x 1.2 = 504 just covers a frame of 500.
        EXPECT_FLOAT_EQ(manager->getProfilePic()->getScale(), 1.2f);
        EXPECT_EQ(manager->getProfilePic()->getContentSize().width, 420);
    });
}

TEST(ImagePicker, BadPicturesLeaveThePhotoAsItWas) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        DedicationDouble* page = bootWithPage(book);
        // A good photo has to be in place first, so that each bad one has something it could
        // damage.
        pickPhoto(book, page, writePicture(data, "first.png", 400, 300));
        std::string stored = readBytes(data.path() + "/profile_pic.png");
        vesu::Sprite* before = SceneManager::getInstance()->getProfilePic();

        std::string png = readBytes(VESU_ASSETS_DIR "/ccbResources/UI/pic_default.png");
        const std::pair<const char*, std::string> bad[] = {
            {"corrupt.png", png.substr(0, png.size() / 2) + std::string(500, '\x55')},
            {"empty.png", ""},
            {"huge.png", hugePngHeader()},
            {"letter.png", "Dear grandma, this is not a picture."},
            {"missing.png", ""}};
        for (const auto& [name, bytes] : bad) {
            std::string path = data.path() + "/" + name;
            // This entry is never written, so its path names no file; empty.png covers the file
            // that exists without content.
            if (std::string(name) != "missing.png") writeBytes(path, bytes);
            // A new capture for each picture, so that the message has to come from this one and
            // not from a round before.
            vesu::testkit::LogCapture log;
            pickPhoto(book, page, path);
            // Pointers are compared: the very same sprite must still be in use, not one rebuilt
            // from the stored file.
            EXPECT_EQ(SceneManager::getInstance()->getProfilePic(), before) << name;
            EXPECT_FALSE(ImagePicker::isWorking()) << name;
            EXPECT_TRUE(log.contains("no picture can be made from")) << name;
        }
        EXPECT_EQ(readBytes(data.path() + "/profile_pic.png"), stored);
        EXPECT_TRUE(SceneManager::getInstance()->isPhotoStored());
    });
}

TEST(ImagePicker, AFullDiskKeepsTheStoredPhoto) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        DedicationDouble* page = bootWithPage(book);
        pickPhoto(book, page, writePicture(data, "first.png", 400, 300));
        std::string stored = readBytes(data.path() + "/profile_pic.png");
        // Written before the fault is installed, so the full disk meets the book's own save and
        // not the preparation.
        std::string second = writePicture(data, "second.png", 640, 480);
        vesu::testkit::FaultyFileSystem fullDisk(vesu::testkit::FaultyFileSystem::Fault::NoSpaceMidway,
                                                   data.path() + "/");
        vesu::FileUtils::getInstance().setFileSystemCalls(fullDisk);
        vesu::testkit::LogCapture log;
        pickPhoto(book, page, second);
        vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
        EXPECT_TRUE(log.contains("saveImage: could not write"));
        // Compared byte for byte: a write that fails midway must not have touched the photo stored
        // before.
        EXPECT_EQ(readBytes(data.path() + "/profile_pic.png"), stored);
        EXPECT_TRUE(SceneManager::getInstance()->isPhotoStored());
    });
}

TEST(ImagePicker, ReadyFromForeignThreadsTwiceLoadsOnceAndCancelOrLeavingEndsTheRequest) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        DedicationDouble* page = bootWithPage(book);
        std::string file = writePicture(data, "chosen.png", 400, 300);
        ASSERT_TRUE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
        DesktopServices::get().dropFile(file);
        HostRecorder::clear();
        // Two notices come from threads other than the book's. Both are joined before time
        // advances, so they are in before the next poll.
        std::thread first(HostCallbacks::photoReady), second(HostCallbacks::photoReady);
        first.join();
        second.join();
        // Long enough for several polls, so a second load caused by the second notice would show
        // up in the count.
        book.advance(3.1f);
        std::vector<std::string> calls = HostRecorder::calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "getImageString"), 1);

        ASSERT_TRUE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
        EXPECT_TRUE(DesktopServices::get().answer("cancel"));
        // Cancelling ends the request at once, without waiting for a poll.
        EXPECT_FALSE(ImagePicker::isWorking());

        // The page leaves while the host's picker is open: a later request must still work.
        ASSERT_TRUE(ImagePicker::pickImage(page->getPhoto(), vesu::Point(0, 0), nullptr));
        page->removeFromParentAndCleanup(true);
        // Leaving the page gives up its request even though the host never answered; otherwise the
        // next pickImage would be refused as the second one is in the test above.
        EXPECT_FALSE(ImagePicker::isWorking());
        DedicationDouble* again = DedicationDouble::show();
        EXPECT_TRUE(ImagePicker::pickImage(again->getPhoto(), vesu::Point(0, 0), nullptr));
    });
}
