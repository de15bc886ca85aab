/*
 * Saves a small picture, then has a PictureWriter replace it while faulty file calls are installed
 * in the shared FileUtils, once per write fault, and checks the result, the log and the folder.
 */
#include "desktop/PictureWriter.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace vesu::desktop {
namespace {

using testkit::FaultyFileSystem;
using testkit::TempFolder;

Image frameOf(Color4B colour) {
    Image frame(64, 48);
    frame.fill(colour);
    return frame;
}

// The run's exit status follows finish(): a screenshot that did not reach the
// disk must not be reported as written.
TEST(PictureWriter, AScreenshotOnAFailingDiskIsReportedAndTheOldPictureKept) {
    for (FaultyFileSystem::Fault fault : testkit::kEveryWriteFault) {
        SCOPED_TRACE(FaultyFileSystem::nameOf(fault));
        TempFolder folder;
        std::string path = folder.file("shot.png");
        ASSERT_TRUE(frameOf(Color4B(10, 20, 30, 255)).saveToFile(path));
        const std::string before = TempFolder::readFile(path);
        FaultyFileSystem disk(fault, folder.path() + "/");
        // The one ASSERT stands above this line, so its early return cannot leave the faulty calls
        // installed for later tests.
        FileUtils::getInstance().setFileSystemCalls(disk);
        testkit::LogCapture log;
        {
            // The block destroys the writer while the faulty calls are still in place, before the
            // real ones return.
            PictureWriter pictures;
            pictures.write(frameOf(Color4B(200, 100, 50, 255)), {path}, "frame 1");
            EXPECT_FALSE(pictures.finish());
        }
        FileUtils::getInstance().setFileSystemCalls(FileSystemCalls::real());
        EXPECT_TRUE(log.contains("DESKTOP: could not write the screenshot " + path));
        EXPECT_FALSE(log.contains("written to " + path));
        EXPECT_EQ(TempFolder::readFile(path), before);
        // An exact listing also catches a partly written file left beside the old picture.
        EXPECT_EQ(folder.listing(), "shot.png");
    }
}

}  // namespace
}  // namespace vesu::desktop
