#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using namespace vesu;

TEST(Log, FormatsPrintfStyle) {
    testkit::LogCapture log;
    Log::info("surface %.1f x %d", 1280.0, 800);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"surface 1280.0 x 800"});
}

TEST(Log, AssertionNamesFileFunctionAndLine) {
    testkit::LogCapture log;
    int line = __LINE__ + 1;
    VESU_ASSERT(1 + 1 == 3, "member has the wrong kind");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "member has the wrong kind");
    EXPECT_EQ(lines[1], std::string(__FILE__) + " function:TestBody line:" + std::to_string(line));
}

TEST(Log, PassingAssertionLogsNothing) {
    testkit::LogCapture log;
    VESU_ASSERT(true, "never");
    EXPECT_TRUE(log.lines().empty());
}
