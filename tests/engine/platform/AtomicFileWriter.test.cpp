/*
 * Runs AtomicFileWriter in real temporary folders to pin down its contract: a write replaces the
 * target whole, or returns false and leaves the old bytes as they were. Faults come from an
 * injected file system, while obstacles are real folders and FIFOs put in the writer's way. Return
 * value, file bytes and captured log are checked together, because callers depend on the result
 * and the log is where the cause is named.
 */
#include "engine/platform/AtomicFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace vesu {
namespace {

using testkit::FaultyFileSystem;
using testkit::TempFolder;

// The explicit length keeps the bytes after the zero: 12 + 1 + 11 = 24. Built from the literal
// alone, the string would stop at "the old file" and a lost tail would go unnoticed.
const std::string kOld("the old file\0with a zero", 24);
const std::string kNew(50000, 'n');

TEST(AtomicFileWriter, ReplacesTheFileAndLeavesNoTemporary) {
    TempFolder temp;
    std::string path = temp.file("data.txt");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.write(path, "old"));
    ASSERT_TRUE(writer.write(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(TempFolder::readFile(path), std::string("new\0bytes", 9));
    EXPECT_EQ(temp.listing(), "data.txt");
}

TEST(AtomicFileWriter, EveryFaultKeepsTheOldFileByteForByteAndIsReported) {
    for (FaultyFileSystem::Fault fault : testkit::kEveryWriteFault) {
        SCOPED_TRACE(FaultyFileSystem::nameOf(fault));
        TempFolder temp;
        std::string path = temp.file("photo.png");
        TempFolder::writeFile(path, kOld);
        FaultyFileSystem disk(fault, temp.path() + "/");
        testkit::LogCapture log;
        EXPECT_FALSE(AtomicFileWriter(disk).write(path, kNew));
        EXPECT_EQ(TempFolder::readFile(path), kOld);
        EXPECT_TRUE(log.contains("FILE: cannot"));
        EXPECT_TRUE(log.contains(path));
        EXPECT_EQ(temp.listing(), "photo.png") << "no temporary left behind";
    }
}

TEST(AtomicFileWriter, AFolderOrFifoInTheWayIsSetAsideNotLostAndNeverHangs) {
    // The second name is the writer's own temporary, so an obstacle there blocks the write as much
    // as one at the target. Its set-aside name is then "data.txt.tmp.damaged-1".
    for (const char* blocked : {"data.txt", "data.txt.tmp"}) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(blocked) + (fifo ? " FIFO" : " folder"));
            TempFolder temp;
            std::string odd = temp.file(blocked);
            if (fifo) {
                ASSERT_EQ(::mkfifo(odd.c_str(), 0644), 0);
            } else {
                ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
                TempFolder::writeFile(odd + "/inside", "keep");
            }
            testkit::LogCapture log;
            // Opening a FIFO for writing can block until a reader opens it, so the write runs on
            // its own thread while this one waits with a limit.
            auto written = std::async(std::launch::async,
                                      [&] { return AtomicFileWriter().write(temp.file("data.txt"), "new"); });
            ASSERT_EQ(written.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "hung";
            EXPECT_TRUE(written.get());
            EXPECT_EQ(TempFolder::readFile(temp.file("data.txt")), "new");
            EXPECT_TRUE(log.contains("was not a regular file; moved it to " + odd + ".damaged-1"));
            if (!fifo) {
                EXPECT_EQ(TempFolder::readFile(odd + ".damaged-1/inside"), "keep");
            }
        }
    }
}

TEST(AtomicFileWriter, SetAsideTakesTheFirstFreeNumberAndOverwritesNone) {
    TempFolder temp;
    std::string path = temp.file("settings.json");
    // With 1 to 999 taken, the search has to go on into four digits. Each file holds its own
    // number, so an overwritten one would show.
    for (int n = 1; n <= 999; ++n) TempFolder::writeFile(path + ".damaged-" + std::to_string(n), std::to_string(n));
    TempFolder::writeFile(path, "the thousandth");
    EXPECT_EQ(AtomicFileWriter().setAside(path), path + ".damaged-1000");
    EXPECT_EQ(TempFolder::readFile(path + ".damaged-999"), "999");
    EXPECT_EQ(TempFolder::readFile(path + ".damaged-1000"), "the thousandth");

    ::unlink((path + ".damaged-500").c_str());
    TempFolder::writeFile(path, "into the gap");
    EXPECT_EQ(AtomicFileWriter().setAside(path), path + ".damaged-500");
    testkit::LogCapture log;
    // The call above moved the path away, so there is nothing left to rename: the empty string is
    // the failure result, not a name.
    EXPECT_EQ(AtomicFileWriter().setAside(path), "") << "nothing there to move";
    EXPECT_TRUE(log.contains("FILE: cannot move"));
}

TEST(AtomicFileWriter, AMissingFolderFailsAtTheCreate) {
    TempFolder temp;
    testkit::LogCapture log;
    EXPECT_FALSE(AtomicFileWriter().write(temp.file("no/such/folder/x"), "x"));
    EXPECT_TRUE(log.contains("FILE: cannot create"));
}

}  // namespace
}  // namespace vesu
