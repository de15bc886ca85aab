/*
 * Checks how FileUtils turns names into paths, reads files and picks the writable folder, for a
 * desktop host and for a JNI host. Both search the same ordered roots on disk, but the JNI host
 * answers with packaged "assets/..." names, which its other calls then accept. Most tests build
 * their own FileUtils over two temporary roots, so they do not touch the shared instance. The
 * writable-path test changes the process environment instead, and its steps depend on their order.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/support/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::TempFolder;

// "a.txt" is in both roots with different text, so a lookup that ignored their order would show.
// "b.png" is only in the second, which forces the search past the first.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(first.file("sounds").c_str(), 0755);
        TempFolder::writeFile(first.file("sounds/a.mp3"), "first a");
        TempFolder::writeFile(second.file("b.png"), "second b");
        TempFolder::writeFile(second.file("a.txt"), "second a");
        TempFolder::writeFile(first.file("a.txt"), "first a.txt");
    }
    TempFolder first, second;
};

TEST_F(FileUtilsTest, DesktopFullPathIsTheFirstRootHoldingTheFile) {
    FileUtils files(FileUtils::Host::Desktop);
    // One root ends in a slash and the other does not; both must give paths with a single
    // separator.
    files.setSearchRoots({first.path() + "/", second.path()});
    EXPECT_EQ(files.fullPathForFilename("sounds/a.mp3"), first.file("sounds/a.mp3"));
    EXPECT_EQ(files.fullPathForFilename("a.txt"), first.file("a.txt"));
    EXPECT_EQ(files.fullPathForFilename("b.png"), second.file("b.png"));
    // A missing asset still gets an absolute path under the asset folder.
    EXPECT_EQ(files.fullPathForFilename("missing.png"), first.file("missing.png"));
    // An absolute path comes back unchanged without a search of the roots, and an empty name stays
    // empty instead of becoming the asset folder itself.
    EXPECT_EQ(files.fullPathForFilename("/etc/hostname"), "/etc/hostname");
    EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, JniFullPathIsThePackagedAssetPath) {
    FileUtils files(FileUtils::Host::Jni);
    files.setSearchRoots({first.path(), second.path()});
    // This file is in neither root: on the JNI host the full path is only "assets/" put before the
    // name, with no check that it exists. Use isFileExist to find out.
    EXPECT_EQ(files.fullPathForFilename("sounds/voice/bahasa/pg_01.mp3"), "assets/sounds/voice/bahasa/pg_01.mp3");
    EXPECT_EQ(files.fullPathForFilename("/abs/x.png"), "/abs/x.png");
    // The search roots stand in for the package's asset folder.
    EXPECT_TRUE(files.isFileExist("assets/sounds/a.mp3"));
    EXPECT_TRUE(files.isFileExist("assets/b.png"));
    EXPECT_FALSE(files.isFileExist("assets/missing.png"));
    std::string bytes;
    ASSERT_TRUE(files.getContents("assets/b.png", bytes));
    EXPECT_EQ(bytes, "second b");
}

TEST_F(FileUtilsTest, DiskPathOfAnAssetOnEitherHost) {
    FileUtils desktop(FileUtils::Host::Desktop), jni(FileUtils::Host::Jni);
    for (FileUtils* files : {&desktop, &jni}) files->setSearchRoots({first.path(), second.path()});
    EXPECT_EQ(desktop.diskPathForAsset("b.png"), second.file("b.png"));
    EXPECT_EQ(jni.diskPathForAsset("b.png"), second.file("b.png"));
    // The "assets/" prefix is dropped before the roots are searched, so a result of
    // fullPathForFilename can be passed straight in. Unlike that call, a missing asset gives an
    // empty string here, not a path under the first root.
    EXPECT_EQ(jni.diskPathForAsset("assets/sounds/a.mp3"), first.file("sounds/a.mp3"));
    EXPECT_EQ(jni.diskPathForAsset(first.file("a.txt")), first.file("a.txt"));
    EXPECT_EQ(desktop.diskPathForAsset("missing.png"), "");
    EXPECT_EQ(jni.diskPathForAsset("missing.png"), "");
    EXPECT_EQ(jni.diskPathForAsset(""), "");
}

TEST_F(FileUtilsTest, IsFileExistWantsARegularFile) {
    FileUtils files(FileUtils::Host::Desktop);
    files.setSearchRoots({first.path()});
    EXPECT_TRUE(files.isFileExist(first.file("a.txt")));
    EXPECT_TRUE(files.isFileExist("sounds/a.mp3"));
    EXPECT_FALSE(files.isFileExist(first.file("sounds")));  // a folder
    EXPECT_FALSE(files.isFileExist(first.file("none")));
    EXPECT_FALSE(files.isFileExist(""));
}

TEST_F(FileUtilsTest, MissingFileReadFailsWithALogLine) {
    testkit::LogCapture log;
    FileUtils files(FileUtils::Host::Desktop);
    // Starts with text in it to show that a failed read empties the buffer, so a caller who
    // ignores the result does not go on with old bytes.
    std::string bytes = "stale";
    EXPECT_FALSE(files.getContents(first.file("none"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.contains("FILE: cannot read " + first.file("none")));
}

TEST(FileUtilsWritablePath, DefaultsPerHostAndOverride) {
    FileUtils jni(FileUtils::Host::Jni);
    EXPECT_EQ(jni.getWritablePath(), "/data/data/com.kavro.vesutarvok");

    // The environment is shared by the whole process, so the value is saved here and put back
    // below. It is copied because the pointer from getenv may not survive a later setenv or
    // unsetenv.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", "/home/reader/.data/", 1);
    FileUtils desktop(FileUtils::Host::Desktop);
    EXPECT_EQ(desktop.getWritablePath(), "/home/reader/.data/vesutarvok");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    // The same object now gives another answer, so the variables are read on each call and not
    // kept from the constructor. Without XDG_DATA_HOME the path falls back to HOME.
    EXPECT_EQ(desktop.getWritablePath(), std::string(std::getenv("HOME")) + "/.local/share/vesutarvok");
    if (!savedXdg.empty()) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);

    jni.setWritablePath("/tmp/jvm-test-data/");
    EXPECT_EQ(jni.getWritablePath(), "/tmp/jvm-test-data");
    // An empty override means no override, so the host's default returns.
    jni.setWritablePath("");
    EXPECT_EQ(jni.getWritablePath(), "/data/data/com.kavro.vesutarvok");
}

TEST(FileUtilsFolders, CreateDirectoriesMakesEveryLevel) {
    TempFolder temp;
    std::string deep = temp.file("a/b/c");
    EXPECT_TRUE(FileUtils::createDirectories(deep));
    EXPECT_TRUE(FileUtils::createDirectories(deep));  // already there
    struct stat info {};
    EXPECT_EQ(::stat(deep.c_str(), &info), 0);

    testkit::LogCapture log;
    TempFolder::writeFile(temp.file("plain"), "x");
    // "plain" is a regular file, so no folder can be made beneath it: the call must return false
    // and log, not take the existing name for a finished level.
    EXPECT_FALSE(FileUtils::createDirectories(temp.file("plain/sub")));
    EXPECT_TRUE(log.contains("FILE: cannot create folder"));
}

}  // namespace
}  // namespace vesu
