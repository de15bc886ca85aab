/*
 * Checks how SceneManager keeps the reader's settings in settings.json and the profile picture in
 * profile_pic.png. The data folder is made outside inFreshProcess and outlives it, so one process
 * can save and a second one, starting with empty memory, can load. Some tests plant a file or
 * folder before the first process starts. What was saved is checked through a later start or by
 * reading the file directly, so values still held in memory cannot pass for stored ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Classes/SceneManager.h"
#include "engine/gfx/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;

namespace {

// The stream is a temporary, closed at the end of the statement, so the text has left its buffer
// before a process is started to read it. An existing file is replaced.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A null sprite counts as having no texture, so asserting true here also guards the later use of
// the pointer.
bool hasTexture(vesu::Sprite* sprite) { return sprite && sprite->getTexture(); }

// Launches the book (its harness must draw) and makes a plain photo of the
// given size the profile picture.
vesu::Sprite* launchWithPhoto(BookHarness& book, vesu::Size size) {
    // The book is running and has had a frame before the photo is handed over. The photo has no
    // picture file, just a content size, and that size decides how large the saved picture
    // becomes.
    book.launch();
    book.step();
    vesu::Sprite* photo = vesu::Sprite::create();
    photo->setContentSize(size);
    SceneManager::getInstance()->setProfilePic(photo);
    return photo;
}

}  // namespace

TEST(StoredSettings, AFirstStartHasTheDefaults) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        SceneManager* m = SceneManager::getInstance();
        EXPECT_EQ(m->getUserName(), "");
        EXPECT_EQ(m->getBirthday(), "");
        EXPECT_TRUE(m->getIsPage1Complete());
        // Page 1 is the exception: it counts as complete from the start, while pages 2 to 17 have
        // to be earned.
        for (int page = 2; page <= 17; ++page) EXPECT_FALSE(m->isPageComplete(page)) << page;
        EXPECT_TRUE(m->getIsFirstTime());
        EXPECT_FALSE(m->getIsSoundExist());
        EXPECT_FALSE(m->isPhotoStored());
        EXPECT_EQ(m->getApplicationLanguage(), English);
        EXPECT_TRUE(m->getSFXEnabled());
        EXPECT_TRUE(m->getBGMEnabled());
        EXPECT_TRUE(m->getVoiceEnabled());
        EXPECT_TRUE(m->getManualFlipPage());
        EXPECT_TRUE(m->getReadAlong());
        EXPECT_EQ(m->getConnectionStatus(), NotTested);
    });
}

TEST(StoredSettings, EverythingSurvivesARestart) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        SceneManager* m = SceneManager::getInstance();
        // Quotes and a line break have special meaning in JSON, so this name returns intact only
        // if it is escaped on writing and unescaped on reading.
        m->setUserName("Putri \"Ayu\"\nKirana");
        m->setBirthday("12 Mei 2020");
        // The values set here differ from the first-start defaults, so a setting that was not
        // stored would show up. Page 6 and the sound effects are left alone, to show that their
        // neighbours do not spill over.
        m->setIsPage5Complete(true);
        m->setIsPage17Complete(true);
        m->setIsFirstTime(false);
        m->setApplicationLanguage(Indonesian);
        m->setBGMEnabled(false);
        m->setManualFlipPage(false);
        m->setReadAlong(false);
        m->saveAppData();
    });
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        SceneManager* m = SceneManager::getInstance();
        EXPECT_EQ(m->getUserName(), "Putri \"Ayu\"\nKirana");
        EXPECT_EQ(m->getBirthday(), "12 Mei 2020");
        EXPECT_TRUE(m->getIsPage5Complete());
        EXPECT_TRUE(m->getIsPage17Complete());
        EXPECT_FALSE(m->getIsPage6Complete());
        EXPECT_FALSE(m->getIsFirstTime());
        EXPECT_EQ(m->getApplicationLanguage(), Indonesian);
        EXPECT_FALSE(m->getBGMEnabled());
        EXPECT_TRUE(m->getSFXEnabled());
        EXPECT_FALSE(m->getManualFlipPage());
        EXPECT_FALSE(m->getReadAlong());
        EXPECT_TRUE(log.contains("loaded m_userName = Putri \"Ayu\"\nKirana"));
    });
}

TEST(StoredSettings, SaveWritesEveryKeyWithItsLogLines) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        SceneManager* manager = SceneManager::getInstance();
        // Capturing starts after the manager exists. Its loading lines would otherwise come first,
        // and lines[0] would not be the first line of the save.
        vesu::testkit::LogCapture log;
        manager->setUserName("Ayu");
        SceneManager::getInstance()->saveAppData();
        auto lines = log.lines();
        // An assertion and not an expectation, because the two index accesses below need both
        // lines to exist.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "save name cooy");
        EXPECT_EQ(lines[1], "saved m_userName = Ayu");
        // A second store on the same path sees what reached the disk. The keys are checked for
        // presence, not for their values.
        vesu::SettingsStore reread(data.path() + "/settings.json");
        const char* keys[] = {"username", "birthday", "FirstTime", "sound", "image", "language", "SFXEnabled",
                              "BGMEnabled", "VoiceEnabled", "ManualFlipPage", "ReadAlong"};
        for (const char* key : keys) EXPECT_TRUE(reread.hasKey(key)) << key;
        for (int page = 1; page <= 17; ++page) EXPECT_TRUE(reread.hasKey("page" + std::to_string(page)));
    });
}

TEST(StoredSettings, WrongTypesAndADamagedFileFallBackToDefaults) {
    // Two kinds of damage: a file that parses but holds values of the wrong type, and one that
    // breaks off inside a string. In the first, just the bad keys fall back; in the second, the
    // defaults apply and the file is set aside.
    DataFolder wrongTypes, damaged;
    writeFile(wrongTypes.path() + "/settings.json",
              R"({"FirstTime": "yes", "language": 0, "username": true, "page3": true})");
    writeFile(damaged.path() + "/settings.json", "{\"username\": \"Ay");
    inFreshProcess([&] {
        BookHarness book(wrongTypes.path());
        SceneManager* m = SceneManager::getInstance();
        EXPECT_TRUE(m->getIsFirstTime());
        EXPECT_EQ(m->getApplicationLanguage(), English);
        EXPECT_EQ(m->getUserName(), "");
        EXPECT_TRUE(m->getIsPage3Complete()) << "the well-typed keys are still read";
    });
    inFreshProcess([&] {
        BookHarness book(damaged.path());
        EXPECT_EQ(SceneManager::getInstance()->getUserName(), "");
        EXPECT_TRUE(SceneManager::getInstance()->getIsFirstTime());
    });
    // Looks for a name that begins with the given text: rfind from position 0 can match nowhere
    // else. Whatever follows the prefix is accepted.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(damaged.path()))
        keptAside = keptAside || entry.path().filename().string().rfind("settings.json.damaged", 0) == 0;
    EXPECT_TRUE(keptAside) << "a damaged file is kept, not deleted";
}

TEST(ProfilePhoto, NoPhotoShowsTheDefaultPictureScaledUp) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        vesu::Sprite* photo = SceneManager::getInstance()->getProfilePic();
        ASSERT_TRUE(hasTexture(photo));
        // The scale tells the pictures apart: 1.2 belongs to the default picture and 1.0 to a
        // stored photo. The tests below rely on this.
        EXPECT_FLOAT_EQ(photo->getScale(), 1.2f);
    });
}

TEST(ProfilePhoto, SavedPhotoIsWholePixelsAndReturnsAtTheNextStart) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        // Fractions are cut off, not rounded: 301.7 x 200.2 must give a file of 301 x 200, where
        // rounding would have made the width 302.
        vesu::Sprite* photo = launchWithPhoto(book, vesu::Size(301.7f, 200.2f));
        SceneManager::getInstance()->saveImage();
        EXPECT_TRUE(SceneManager::getInstance()->isPhotoStored());
        // The photo is still shown after the save, so its anchor must be at the middle; any other
        // value would move it on the page.
        EXPECT_FLOAT_EQ(photo->getAnchorPoint().x, 0.5f);
    });
    vesu::Image saved = vesu::Image::loadFromFile(data.path() + "/profile_pic.png");
    EXPECT_EQ(saved.getWidth(), 301);
    EXPECT_EQ(saved.getHeight(), 200);
    inFreshProcess([&] {
        BookHarness book(data.path());
        vesu::Sprite* photo = SceneManager::getInstance()->getProfilePic();
        ASSERT_TRUE(hasTexture(photo));
        EXPECT_FLOAT_EQ(photo->getContentSize().width, 301);
        EXPECT_FLOAT_EQ(photo->getScale(), 1.0f) << "the stored photo, not the default picture";
    });
}

TEST(ProfilePhoto, AFailedSaveChangesNothing) {
    DataFolder data;
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path(), 1366, 768, true);
        launchWithPhoto(book, vesu::Size(64, 64));
        vesu::testkit::FaultyFileSystem readOnly(vesu::testkit::FaultyFileSystem::Fault::ReadOnlyFolder,
                                                 data.path() + "/profile_pic");
        // Put in place after the launch, so that starting the book and setting the photo run on
        // the real calls and the save alone meets the fault.
        vesu::FileUtils::getInstance().setFileSystemCalls(readOnly);
        SceneManager::getInstance()->saveImage();
        // The real calls return before the checks, so reading settings.json again does not go
        // through the faulty ones.
        vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
        EXPECT_FALSE(SceneManager::getInstance()->isPhotoStored());
        EXPECT_TRUE(log.contains("saveImage: could not write"));
        vesu::SettingsStore reread(data.path() + "/settings.json");
        // With false as the fallback, a missing key passes as well as a stored false. What must
        // not be found is a stored true, which would announce a photo that was never written.
        EXPECT_FALSE(reread.getBool("image", false));
    });
}

TEST(ProfilePhoto, AFolderInThePhotosPlaceIsSetAsideAndThePhotoStored) {
    DataFolder data;
    // A folder under the photo's own name blocks the path: a file cannot be written over it.
    std::filesystem::create_directory(data.path() + "/profile_pic.png");
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        launchWithPhoto(book, vesu::Size(64, 64));
        SceneManager::getInstance()->saveImage();
        EXPECT_TRUE(SceneManager::getInstance()->isPhotoStored());
    });
    // The folder is renamed, not removed, so whatever it held is kept, and the name is free for
    // the picture checked next.
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "/profile_pic.png.damaged-1"));
    EXPECT_EQ(vesu::Image::loadFromFile(data.path() + "/profile_pic.png").getWidth(), 64);
}

TEST(ProfilePhoto, DeletedPhotoShowsTheDefaultEvenThoughTheFileStays) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, true);
        launchWithPhoto(book, vesu::Size(40, 30));
        SceneManager::getInstance()->saveImage();
        // No saveAppData follows, yet the second start must see no stored photo, so deleteImage
        // has to bring the change to disk itself.
        SceneManager::getInstance()->deleteImage();
        EXPECT_FLOAT_EQ(SceneManager::getInstance()->getProfilePic()->getScale(), 1.2f);
    });
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/profile_pic.png"));
    inFreshProcess([&] {
        BookHarness book(data.path());
        // The file still exists at this point. The stored flag decides, not the presence of the
        // picture.
        EXPECT_FALSE(SceneManager::getInstance()->isPhotoStored());
        EXPECT_FLOAT_EQ(SceneManager::getInstance()->getProfilePic()->getScale(), 1.2f);
    });
}

TEST(ProfilePhoto, AStoredPhotoWhoseFileIsGoneShowsNothing) {
    DataFolder data;
    // The reverse of the deleted photo: the flag says stored, but there is no file. The result is
    // a sprite without a texture, and the default picture does not step in.
    writeFile(data.path() + "/settings.json", R"({"image": true})");
    inFreshProcess([&] {
        BookHarness book(data.path());
        vesu::Sprite* photo = SceneManager::getInstance()->getProfilePic();
        // Needed besides the next check, because hasTexture is false for a null pointer too and
        // would let a missing sprite pass.
        ASSERT_NE(photo, nullptr);
        EXPECT_FALSE(hasTexture(photo));
    });
}

TEST(StoredSettings, AHugeStoredNameIsKeptWholeButLoggedCut) {
    DataFolder data;
    // 50 MiB: 50 * 1024 * 1024 = 52428800, the number expected again in the log line below. The
    // round brackets matter, since braces would make a string of two characters.
    const std::string name(52428800, 'A');
    writeFile(data.path() + "/settings.json", "{\"username\": \"" + name + "\"}");
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        book.launch();
        // Launching and running frames gives later code its chance to log the name too, not just
        // the loading of the settings.
        book.step(2);
        EXPECT_EQ(SceneManager::getInstance()->getUserName(), name);
        // Adds up the length of every captured line, so a full copy of the name in any of them
        // would break the limit at once. The cut line itself needs 256 characters and a short
        // ending.
        size_t logged = 0;
        for (const std::string& line : log.lines()) logged += line.size();
        EXPECT_LT(logged, 100000u);
        EXPECT_TRUE(log.contains("m_userName = " + std::string(256, 'A') + "... (52428800 bytes)"));
    });
}
