/*
 * Checks a settings store by what it leaves on disk: many tests write through one store, flush,
 * and open another on the same path to see what a restart would find. Bad files are planted by
 * hand and must be moved aside under a numbered name while the store goes on with defaults. The
 * last part forks a child that flushes without pause, kills it after a random delay and checks
 * that the file holds one whole generation of values. There writeGeneration and checkCompleteSet
 * use the same layout of keys and types, so a change to one needs the same change in the other.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <future>
#include <memory>
#include <random>

#include "engine/platform/FileUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::TempFolder;

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string path() const { return folder.file("settings.json"); }
    TempFolder folder;
};

TEST_F(SettingsStoreTest, EmptyStoreAnswersDefaults) {
    SettingsStore store(path());
    EXPECT_TRUE(store.getBool("FirstTime", true));
    EXPECT_FALSE(store.getBool("page2", false));
    EXPECT_EQ(store.getString("username", ""), "");
    EXPECT_EQ(store.getInt("count", 7), 7);
    EXPECT_EQ(store.getFloat("volume", 0.25f), 0.25f);
    EXPECT_FALSE(store.hasKey("username"));
    // Flushing with no change succeeds without creating a file, as the empty listing shows.
    EXPECT_TRUE(store.flush());  // nothing to write
    EXPECT_EQ(folder.listing(), "");
}

TEST_F(SettingsStoreTest, TypedValuesRoundTripExactlyThroughTheFile) {
    const std::string mebibyte(1 << 20, 'z');
    // All three lists go into one store, so a key must not appear twice among them or the later
    // value would replace the earlier. The two strings with a nul inside give their lengths, 7 and
    // 9, because a plain literal would end at the nul.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"username", "Ayu"},
        {"quote\"key", "she said \"hi\" \\ back"},
        {"new\nline", "two\nlines\r\nand a tab\t"},
        {"bahasa ñ 日本 😀", "Ñoño – 語 🎵"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {"empty value", ""},
        {"not utf-8", "\xff\xfe\x80 raw bytes"},
        {"big", mebibyte},
    };
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}};
    // Compared exactly after reading, so the file has to carry enough digits to give back the same
    // float, down to the smallest denormal. The whole number must still come back through
    // getFloat.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f}, {"fade", 1.0f - 1.0f / 90.0f}, {"tiny", FLT_MIN}, {"denormal", 1e-45f},
        {"huge", FLT_MAX}, {"negative", -12.625f}, {"whole", 3.0f}};
    {
        SettingsStore store(path());
        for (const auto& [key, value] : strings) store.setString(key, value);
        for (const auto& [key, value] : ints) store.setInt(key, value);
        for (const auto& [key, value] : floats) store.setFloat(key, value);
        store.setBool("yes", true);
        store.setBool("no", false);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    SettingsStore reopened(path());
    // The defaults here and below differ from every stored value, and the two bools use the
    // opposite one, so a lost key cannot pass as a stored value.
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened.getString(key, "default"), value) << key;
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.getInt(key, 42), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(reopened.getFloat(key, 42.0f), value) << key;
    EXPECT_TRUE(reopened.getBool("yes", false));
    EXPECT_FALSE(reopened.getBool("no", true));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStoreTest, FileIsReadableJson) {
    SettingsStore store(path());
    store.setString("username", "Ñoño");
    store.setBool("BGMEnabled", true);
    ASSERT_TRUE(store.flush());
    std::string text = TempFolder::readFile(path());
    // Fixes the layout as well as the content: one key on its own line, two spaces in, with a
    // space on both sides of the colon. The next check wants accented letters written as
    // themselves, not as escapes.
    EXPECT_NE(text.find("\n  \"BGMEnabled\" : true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"username\" : \"Ñoño\""), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, WrongTypeAnswersTheDefaultAndLogs) {
    TempFolder::writeFile(path(), R"({"sound": true, "name": "Ayu", "count": 3, "volume": 0.5, "list": [1]})");
    SettingsStore store(path());
    struct Case {
        // The getter is called when the loop runs the case, not when the list is built, so its log
        // line falls into that case's own LogCapture.
        std::function<bool()> answersDefault;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { return store.getString("sound", "d") == "d"; }, "STORE: \"sound\" holds a bool, not a string; using the default"},
        {[&] { return store.getBool("name", false) == false; }, "STORE: \"name\" holds a string, not a bool"},
        {[&] { return store.getInt("volume", -5) == -5; }, "STORE: \"volume\" holds a float, not a int"},
        {[&] { return store.getFloat("list", 2.5f) == 2.5f; }, "STORE: \"list\" holds a array, not a float"},
        {[&] { return store.getBool("count", true) == true; }, "STORE: \"count\" holds a int, not a bool"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.answersDefault()) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
    // An int is a float too.
    EXPECT_EQ(store.getFloat("count", 0.0f), 3.0f);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsUsed) {
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated", "{\n  \"username\" : \"Ay"},
        {"not an object", "[true, false]"},
        {"empty", ""},
        {"trailing text", "{\"a\": true} and more"},
        // Valid JSON, but deep enough to blow the JSON library's stack limit.
        {"nested 1,000 deep", "{\"a\": " + std::string(999, '[') + std::string(999, ']') + "}"},
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
    };
    // Counts the rounds, because the files set aside earlier stay in the folder and each new one
    // takes the next number: garbage becomes .damaged-1 and the seventh case .damaged-7.
    int n = 0;
    for (const auto& [what, content] : damaged) {
        SCOPED_TRACE(what);
        TempFolder::writeFile(path(), content);
        LogCapture log;
        SettingsStore store(path());
        ++n;
        EXPECT_TRUE(store.getBool("a", true));
        // The truncated case breaks off inside the value of this key; nothing of a half-parsed
        // file may be kept.
        EXPECT_FALSE(store.hasKey("username"));
        EXPECT_EQ(log.count("STORE: settings file " + path() + " is damaged"), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("moved it to " + path() + ".damaged-" + std::to_string(n)));
        // The old content survives byte for byte under its new name, so a player's settings can
        // still be looked into.
        EXPECT_EQ(TempFolder::readFile(path() + ".damaged-" + std::to_string(n)), content);
    }
    SettingsStore store(path());
    store.setString("username", "fresh");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getString("username", ""), "fresh");
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAside) {
    ::mkdir(path().c_str(), 0755);  // a folder where the file should be
    LogCapture log;
    // A folder cannot be read as a file but can be renamed like one, which frees the name for the
    // save below.
    SettingsStore store(path());
    EXPECT_TRUE(log.contains("it cannot be read"));
    store.setBool("x", true);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(folder.listing(), "settings.json settings.json.damaged-1");
}

TEST_F(SettingsStoreTest, AFifoInPlaceOfTheFileIsSetAsideWithoutHanging) {
    ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    LogCapture log;
    // Opening a fifo to read normally blocks until somebody opens it to write, and nobody does
    // here. The store is therefore built on another thread, and the wait below puts a limit on it.
    auto opened = std::async(std::launch::async, [&] { return std::make_unique<SettingsStore>(path()); });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "start-up hung";
    auto store = opened.get();
    EXPECT_TRUE(log.contains("moved it to " + path() + ".damaged-1"));
    store->setBool("x", true);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(folder.listing(), "settings.json settings.json.damaged-1");
}

TEST_F(SettingsStoreTest, TheThousandthDamagedFileOverwritesNoEarlierOne) {
    // Takes every number up to 999, so the next free one has four digits; the search must neither
    // stop there nor reuse a name.
    for (int n = 1; n <= 999; ++n) TempFolder::writeFile(path() + ".damaged-" + std::to_string(n), "earlier");
    TempFolder::writeFile(path(), "{\"username\": \"thousandth");
    LogCapture log;
    SettingsStore store(path());
    EXPECT_TRUE(log.contains("moved it to " + path() + ".damaged-1000"));
    EXPECT_EQ(TempFolder::readFile(path() + ".damaged-999"), "earlier");
    EXPECT_EQ(TempFolder::readFile(path() + ".damaged-1000"), "{\"username\": \"thousandth");
}

TEST_F(SettingsStoreTest, AFolderAtTheTemporaryNameBlocksNoSave) {
    ::mkdir((path() + ".tmp").c_str(), 0755);
    // The folder holds the name under which the next test plants a half-written save, so a flush
    // has to clear it or get round it.
    SettingsStore store(path());
    store.setString("username", "Ayu");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getString("username", ""), "Ayu");
}

TEST_F(SettingsStoreTest, LeftoverTemporaryIsIgnoredAndRemoved) {
    {
        SettingsStore store(path());
        store.setString("username", "complete");
        ASSERT_TRUE(store.flush());
    }
    // Stands for a save cut off before it replaced the real file. Its value differs from the
    // complete one, so reading the wrong file would show.
    TempFolder::writeFile(path() + ".tmp", "{\"username\": \"half wri");
    SettingsStore store(path());
    EXPECT_EQ(store.getString("username", ""), "complete");
    // This store never flushes, so the leftover goes without waiting for a save.
    EXPECT_EQ(folder.listing(), "settings.json");
}

TEST_F(SettingsStoreTest, FlushFailureIsReportedAndRetried) {
    TempFolder::writeFile(folder.file("blocker"), "a file where the folder should be");
    // The path leads through a plain file, so no folder can be made there and the flush fails
    // whatever rights the user running the test has.
    std::string blockedPath = folder.file("blocker/settings.json");
    SettingsStore store(blockedPath);
    store.setBool("sound", true);
    LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains("STORE: cannot flush " + blockedPath));
    ::unlink(folder.file("blocker").c_str());
    // With the blocker gone no folder of that name exists either, so this flush also has to create
    // it.
    EXPECT_TRUE(store.flush());  // the change was kept for the next try
    EXPECT_TRUE(SettingsStore(blockedPath).getBool("sound", false));
}

TEST_F(SettingsStoreTest, UnchangedValuesAreNotRewritten) {
    SettingsStore store(path());
    store.setBool("sound", true);
    store.setString("username", "Ayu");
    ASSERT_TRUE(store.flush());
    struct stat before {};
    ::stat(path().c_str(), &before);
    store.setBool("sound", true);
    store.setString("username", "Ayu");
    ASSERT_TRUE(store.flush());
    struct stat after {};
    ::stat(path().c_str(), &after);
    // A save puts a new file in place of the old one, which gives the path another inode number;
    // the same number means the second flush wrote nothing that way.
    EXPECT_EQ(before.st_ino, after.st_ino);
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());
    ::stat(path().c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // replaced by rename
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefused) {
    SettingsStore store(path());
    store.setFloat("volume", 0.5f);
    LogCapture log;
    // JSON has no way to write NaN or infinity. Each call is refused with its own log line and the
    // 0.5 stored before stays.
    store.setFloat("volume", NAN);
    store.setFloat("volume", INFINITY);
    EXPECT_EQ(log.count("STORE: refused to store a non-finite float under \"volume\""), 2u);
    EXPECT_EQ(store.getFloat("volume", 0.0f), 0.5f);
}

TEST(SettingsStoreInstance, LivesInTheWritableFolder) {
    TempFolder folder;
    FileUtils::getInstance().setWritablePath(folder.path());
    EXPECT_EQ(SettingsStore::getInstance().getFilePath(), folder.file("settings.json"));
    // The FileUtils instance is shared by the whole process, so the path of this test's folder is
    // not left in it.
    FileUtils::getInstance().setWritablePath("");
}

// ---- survival of a crash during flush

constexpr int kKeyCount = 28;

std::string longValueOf(int generation);

// One complete set: every key carries the generation it was written in; the
// long string makes the file size change from set to set.
void writeGeneration(SettingsStore& store, int generation) {
    // The type follows from k % 4, so the 28 keys make seven of each type: key0 is an int, key1 a
    // string, key2 a bool, key3 a float, key4 an int again.
    for (int k = 0; k < kKeyCount; ++k) {
        std::string key = "key" + std::to_string(k);
        switch (k % 4) {
            case 0: store.setInt(key, generation); break;
            case 1: store.setString(key, longValueOf(generation)); break;
            // Holds only whether the generation is even, which is enough to tell a set from the
            // one just before or after it.
            case 2: store.setBool(key, generation % 2 == 0); break;
            case 3: store.setFloat(key, static_cast<float>(generation) * 0.5f); break;
        }
    }
}

std::string longValueOf(int generation) {
    // The filler grows by 700 characters a generation and starts over every 13: generation 12 has
    // 8,400 and generation 13 none. The number in front keeps the values of different generations
    // apart.
    return "gen " + std::to_string(generation) + std::string(static_cast<size_t>(generation % 13) * 700, 'x');
}

// The generation the file holds (0: nothing yet), or -1 after a failed check.
int checkCompleteSet(SettingsStore& store) {
    // key0 speaks for the whole set; the loop then holds every other key to its generation.
    int generation = store.getInt("key0", 0);
    for (int k = 0; k < kKeyCount; ++k) {
        std::string key = "key" + std::to_string(k);
        bool ok = true;
        if (generation == 0) {
            // Generation 0 means that no flush ever took effect, so not even one key may exist.
            // Real sets begin at 1.
            ok = !store.hasKey(key);
        } else {
            switch (k % 4) {
                case 0: ok = store.getInt(key, -1) == generation; break;
                case 1: ok = store.getString(key, "") == longValueOf(generation); break;
                // The default is the opposite of the value expected, so a missing key fails: for
                // generation 3 false is expected and true is the default.
                case 2: ok = store.getBool(key, generation % 2 != 0) == (generation % 2 == 0); break;
                case 3: ok = store.getFloat(key, -1.0f) == static_cast<float>(generation) * 0.5f; break;
            }
        }
        if (!ok) {
            ADD_FAILURE() << "key " << key << " does not belong to generation " << generation;
            return -1;
        }
    }
    return generation;
}

[[noreturn]] void flushForever(const std::string& path, int reportFd) {
    SettingsStore store(path);
    // Goes on from the set on disk, so the numbers keep rising from one child to the next.
    int generation = store.getInt("key0", 0);
    // Sent once the store is open; being negative, it cannot be taken for a generation.
    int started = -1;
    (void)!::write(reportFd, &started, sizeof started);
    for (;;) {
        writeGeneration(store, ++generation);
        // Reports a generation only after its flush has returned true, so every number in the pipe
        // stands for a finished save.
        if (store.flush()) (void)!::write(reportFd, &generation, sizeof generation);
    }
}

TEST(SettingsStoreCrash, KilledDuringFlushAlwaysReopensWithACompleteSet) {
    TempFolder folder;
    const std::string path = folder.file("settings.json");
    // The fixed seed repeats the same delays in every run, though where in a flush the kill lands
    // still depends on scheduling.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Never returns, which keeps the child from running on into the parent's checks.
            flushForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int started = 0;
        // Waits for the child's first message, so the random delay runs from an open store and not
        // from the fork.
        ASSERT_EQ(::read(pipeFds[0], &started, sizeof started), ssize_t(sizeof started));
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has ended by a signal and been waited for, so nothing else is writing when the
        // file is reopened.
        ASSERT_TRUE(WIFSIGNALED(status));
        // The pipe keeps its numbers after the child dies, and the parent has closed its own write
        // end, so the loop ends at the last one. If none came, the set from the round before still
        // counts.
        int lastCompleted = lastSeen, value = 0;
        while (::read(pipeFds[0], &value, sizeof value) == ssize_t(sizeof value)) lastCompleted = value;
        ::close(pipeFds[0]);

        LogCapture log;
        SettingsStore reopened(path);
        EXPECT_FALSE(log.contains("damaged")) << "round " << round;
        int generation = checkCompleteSet(reopened);
        ASSERT_GE(generation, 0) << "round " << round;
        // The set is the last completed flush or the one in progress: a flush
        // that returned is never lost.
        EXPECT_GE(generation, lastCompleted) << "round " << round;
        // Say 43 was the last number reported: the file may hold 43, or 44 if the kill came after
        // the new file was in place but before its report.
        EXPECT_LE(generation, lastCompleted + 1) << "round " << round;
        // Taken from the file and not from the pipe, because the next child starts from what is on
        // disk.
        lastSeen = generation;
    }
    // Without this, 200 rounds in which no flush ever finished would pass every check above.
    EXPECT_GT(lastSeen, 0);
    RecordProperty("generations_written", lastSeen);
    EXPECT_EQ(folder.listing().find("damaged"), std::string::npos);
}

}  // namespace
}  // namespace vesu
