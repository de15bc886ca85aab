/*
 * Checks how log lines are formatted and where they go: to a capturing sink while one is
 * installed, and to stderr otherwise.
 */
#include "engine/platform/AndroidLog.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/AndroidLogCapture.h"

namespace vesu {
namespace {

TEST(AndroidLog, LinesCarryPriorityAndTag) {
    testkit::AndroidLogCapture capture;
    AndroidLog::print(AndroidLog::Priority::Debug, "ZvMediaPlayerJNI", "Failed to find class of %s", "a/B");
    AndroidLog::write(AndroidLog::Priority::Error, "Other", "plain text");
    // A null tag drops the line altogether, so the capture holds two entries, not three.
    AndroidLog::print(AndroidLog::Priority::Info, nullptr, "no tag: dropped");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"D/ZvMediaPlayerJNI: Failed to find class of a/B",
                                                         "E/Other: plain text"}));
}

TEST(AndroidLog, WithoutASinkLinesGoToStderr) {
    testing::internal::CaptureStderr();
    AndroidLog::write(AndroidLog::Priority::Warn, "Tag", "to stderr");
    // The stderr route ends the line with a newline, which the captured lines do not carry.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W/Tag: to stderr\n");
}

}  // namespace
}  // namespace vesu
