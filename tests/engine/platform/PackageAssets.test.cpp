/*
 * Writes a small zip archive into a temporary folder for each test, then reads it back through
 * PackageAssets and, in the last test, through FileUtils. The tests share one source of expected
 * bytes: pattern() gives the same text for the same size and seed, so no content has to be kept
 * between writing and checking. A failed open is expected to give a null pointer, and a failed
 * read false and an emptied buffer, each told apart by its log line.
 */
#include "engine/platform/PackageAssets.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::TempFolder;

// The text must stay alive until writeZip returns, because libzip reads it from here only when the
// archive is closed.
struct ZipEntry {
    std::string name;
    std::string content;  // a name ending in "/" is a folder
    bool stored = false;  // kept as is rather than deflated
};

// Writes a zip archive as a phone's package holds its assets.
void writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // Takes the last character, so a name must not be empty.
        if (entry.name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // The final 0 leaves ownership with the entry: libzip neither copies nor frees the buffer.
        // That is why the loop goes by reference, as a copy of the entry would be gone before
        // zip_close reads it.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // Closing is what compresses and writes the entries, so an error in the data shows up here and
    // not in the loop.
    ASSERT_EQ(zip_close(archive), 0);
}

// Repeatable bytes that need no fixture file. With seed 1, byte 0 is 7 and byte 1 is 138; the
// shift adds 1 for each 512 bytes, so byte 512 is 8 and a block read from the wrong place does not
// match.
std::string pattern(std::size_t bytes, unsigned seed) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = char((i * 131 + seed * 7 + (i >> 9)) & 0xff);
    return text;
}

class PackageAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeZip(apk, {{"AndroidManifest.xml", "<manifest/>"},
                       {"assets/", ""},
                       {"assets/sounds/", ""},
                       {"assets/Page1.scene.json", "{\"root\": {}}"},
                       {"assets/ccbResources/bg.png", pattern(300000, 1)},
                       {"assets/sounds/sfx/sfx_cring.mp3", pattern(5000, 2), true},
                       {"assets/empty.txt", ""}});
    }
    TempFolder folder;
    // Has to be declared after folder, whose file() its initializer calls.
    std::string apk = folder.file("book.apk");
};

TEST_F(PackageAssetsTest, ReadsEveryFileEntryFromTheDirectoryReadOnce) {
    auto package = PackageAssets::open(apk);
    ASSERT_NE(package, nullptr);
    // Seven entries are written and two are folders, which leaves five; the manifest counts
    // although it lies outside assets/.
    EXPECT_EQ(package->getEntryCount(), 5u) << "folders are not listed";
    EXPECT_TRUE(package->contains("assets/ccbResources/bg.png"));
    EXPECT_FALSE(package->contains("assets/sounds/"));
    EXPECT_FALSE(package->contains("ccbResources/bg.png")) << "names are the entries' own, with their folder";
    std::string bytes;
    ASSERT_TRUE(package->read("assets/ccbResources/bg.png", bytes));
    EXPECT_EQ(bytes, pattern(300000, 1));
    ASSERT_TRUE(package->read("assets/sounds/sfx/sfx_cring.mp3", bytes));
    EXPECT_EQ(bytes, pattern(5000, 2)) << "a stored entry reads as a deflated one";
    ASSERT_TRUE(package->read("assets/empty.txt", bytes));
    EXPECT_EQ(bytes, "");
}

TEST_F(PackageAssetsTest, WhatCannotBeReadIsLoggedAndLeavesNothing) {
    LogCapture log;
    // Filled beforehand so that a failed read has something to clear.
    std::string bytes = "left over";
    auto package = PackageAssets::open(apk);
    EXPECT_FALSE(package->read("assets/missing.png", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(log.contains("has no entry assets/missing.png"));

    EXPECT_EQ(PackageAssets::open(folder.file("nowhere.apk")), nullptr);
    TempFolder::writeFile(folder.file("text.apk"), "this is not a zip archive at all");
    EXPECT_EQ(PackageAssets::open(folder.file("text.apk")), nullptr);
    EXPECT_EQ(PackageAssets::open(""), nullptr);
    // Three opens fail above but only two such lines are expected: one of them gives null without
    // this message.
    EXPECT_EQ(log.count("PACKAGE: cannot open"), 2u);
}

TEST_F(PackageAssetsTest, ADamagedEntryIsRefused) {
    // A stored entry's bytes lie in the file as they are: change one and its checksum no longer matches.
    std::string archive = TempFolder::readFile(apk);
    std::size_t at = archive.find(pattern(5000, 2).substr(100, 64));
    ASSERT_NE(at, std::string::npos);
    // XOR with a non-zero value is sure to change the byte, and the length stays the same, so the
    // offsets in the zip directory still hold.
    archive[at] = char(archive[at] ^ 0x5a);
    TempFolder::writeFile(apk, archive);

    LogCapture log;
    auto package = PackageAssets::open(apk);
    // Opening still succeeds, since the changed byte is in an entry's data; the damage comes to
    // light when that entry is read.
    ASSERT_NE(package, nullptr);
    std::string bytes;
    EXPECT_FALSE(package->read("assets/sounds/sfx/sfx_cring.mp3", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(log.contains("assets/sounds/sfx/sfx_cring.mp3 in " + apk + " is damaged"));
    EXPECT_TRUE(package->read("assets/Page1.scene.json", bytes)) << "the other entries still read";
}

TEST_F(PackageAssetsTest, ThreadsReadAtOnce) {
    auto package = PackageAssets::open(apk);
    ASSERT_NE(package, nullptr);
    // One int for each thread, so the threads count without a lock and never write to the same
    // element.
    std::vector<int> right(8, 0);
    std::vector<std::thread> readers;
    // Odd threads read the deflated entry and even ones the stored entry, four on each, all
    // through the one package object.
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&, t] {
            std::string bytes;
            for (int i = 0; i < 10; ++i)
                if (package->read(t % 2 ? "assets/ccbResources/bg.png" : "assets/sounds/sfx/sfx_cring.mp3", bytes) &&
                    bytes == (t % 2 ? pattern(300000, 1) : pattern(5000, 2)))
                    ++right[std::size_t(t)];
        });
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(right, std::vector<int>(8, 10));
}

TEST_F(PackageAssetsTest, FileUtilsOfThePhoneReadAssetsFromThePackageBeforeTheFolders) {
    TempFolder assets;
    TempFolder::writeFile(assets.file("only-in-folder.txt"), "folder");
    // The same name is in the package with other content, so what is read tells which source won.
    TempFolder::writeFile(assets.file("empty.txt"), "the folder's copy");
    FileUtils files(FileUtils::Host::Jni);
    files.setSearchRoots({assets.path()});
    ASSERT_TRUE(files.usePackage(apk));
    ASSERT_NE(files.getPackage(), nullptr);

    EXPECT_EQ(files.fullPathForFilename("Page1.scene.json"), "assets/Page1.scene.json");
    EXPECT_TRUE(files.isFileExist("assets/Page1.scene.json"));
    EXPECT_TRUE(files.isFileExist("Page1.scene.json"));
    EXPECT_FALSE(files.isFileExist("assets/Page2.scene.json"));
    EXPECT_FALSE(files.isFileExist("AndroidManifest.xml")) << "only the package's assets are assets";
    std::string bytes;
    ASSERT_TRUE(files.getContents("Page1.scene.json", bytes));
    EXPECT_EQ(bytes, "{\"root\": {}}");
    ASSERT_TRUE(files.getContents("assets/empty.txt", bytes));
    EXPECT_EQ(bytes, "") << "the package comes first";
    // A packaged entry has no file on disk: its full path is where its bytes are.
    EXPECT_EQ(files.diskPathForAsset("ccbResources/bg.png"), "assets/ccbResources/bg.png");
    EXPECT_EQ(files.diskPathForAsset("only-in-folder.txt"), assets.file("only-in-folder.txt"));
    EXPECT_EQ(files.diskPathForAsset("missing.png"), "");

    // The data folder stays a plain folder.
    TempFolder data;
    files.setWritablePath(data.path());
    TempFolder::writeFile(data.file("settings.json"), "{}");
    EXPECT_TRUE(files.getContents(files.getWritablePath() + "/settings.json", bytes));

    // The desktop lays out no package.
    FileUtils desktop(FileUtils::Host::Desktop);
    desktop.setSearchRoots({assets.path()});
    // Accepting the path is not the same as using it: the call succeeds here, yet the packaged
    // scene is not found.
    ASSERT_TRUE(desktop.usePackage(apk));
    EXPECT_FALSE(desktop.isFileExist("Page1.scene.json"));

    LogCapture log;
    EXPECT_FALSE(files.usePackage(folder.file("nowhere.apk")));
    // The failed call also drops the package that was in use, so no assets are served from the
    // earlier one.
    EXPECT_EQ(files.getPackage(), nullptr);
    EXPECT_FALSE(files.isFileExist("Page1.scene.json")) << "a package that cannot be read is not used";
    EXPECT_TRUE(files.usePackage(""));
}

}  // namespace
}  // namespace vesu
