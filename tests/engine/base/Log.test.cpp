/*
 * Checks the text that reaches the log by capturing it line by line: printf formatting, the
 * cutting of long values and the two lines of a failed assertion.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using namespace vesu;

TEST(Log, FormatsPrintfStyle) {
    testkit::LogCapture log;
    Log::info("surface %.1f x %d", 1280.0, 800);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"surface 1280.0 x 800"});
}

// A star takes its width or precision from the arguments before the value, so 4, 7 print as 7 in
// four columns. 1LL << 40 needs more than 32 bits and would show a length read wrongly.
TEST(Log, EveryConversionFormatsAsPrintfDoes) {
    testkit::LogCapture log;
    Log::info("%d|%5i|%-4u|%x|%#o|%ld|%lld|%zu|%hhd|%c|%%|%08.3f|%e|%g|%*d|%.*f|%-6s|%.3s|%Lf", -7, 42, 3u, 255u, 8u,
              -9L, 1LL << 40, size_t(12), 65, 'z', 3.14159, 1234.5, 0.5, 4, 7, 2, 2.5, "ab", "abcdef",
              (long double)1.25);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "-7|   42|3   |ff|010|-9|1099511627776|12|65|z|%|0003.142|1.234500e+03|0.5|   7|2.50|ab"
                               "    |abc|1.250000"});
}

TEST(Log, AHugeValueIsCutWithItsFullSize) {
    testkit::LogCapture log;
    const std::string name(52428800, 'n');
    Log::info("loaded m_userName = %s; done", name.c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // Just the value is cut; the text after it still appears.
    EXPECT_EQ(log.lines()[0], "loaded m_userName = " + std::string(256, 'n') + "... (52428800 bytes); done");
    // Never inside a character: 255 ASCII bytes, then a two-byte letter across the cut.
    const std::string accented = std::string(255, 'a') + "\xc3\xb1" + std::string(100, 'a');
    // The letter fills bytes 256 and 257, so the cut moves back to 255. The size given is the full
    // 255 + 2 + 100 = 357.
    Log::error("%s", accented.c_str());
    EXPECT_EQ(log.lines()[1], std::string(255, 'a') + "... (357 bytes)");
    // Up to 256 bytes a value is shown whole.
    Log::info("%s", std::string(256, 'w').c_str());
    EXPECT_EQ(log.lines()[2], std::string(256, 'w'));
}

TEST(Log, AssertionNamesFileFunctionAndLine) {
    testkit::LogCapture log;
    // The assertion has to stay on the very next line, or the expected number is off.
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
