#include "desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using vesu::desktop::CommandLine;
using vesu::desktop::DesktopOptions;

namespace {

bool parse(std::vector<const char*> args, DesktopOptions& options, std::string* error = nullptr) {
    args.insert(args.begin(), "vesutarvok");
    CommandLine commandLine;
    bool ok = commandLine.parse(int(args.size()), args.data(), options);
    if (error) *error = commandLine.getError();
    return ok;
}

}  // namespace

TEST(CommandLine, DefaultsAreAWindowOf1366By768) {
    DesktopOptions options;
    ASSERT_TRUE(parse({}, options));
    EXPECT_EQ(options.width, 1366);
    EXPECT_EQ(options.height, 768);
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.language, "") << "the stored language unless one is asked for";
    EXPECT_TRUE(options.screenshotPath.empty());
}

TEST(CommandLine, ReadsEveryFlagWithSeparateOrJoinedValues) {
    DesktopOptions options;
    ASSERT_TRUE(parse({"--headless", "--size", "800x600", "--frames=120", "--screenshot", "out.png",
                       "--script=run.txt", "--data-dir", "/tmp/data", "--language=id", "--help"},
                      options));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshotPath, "out.png");
    EXPECT_EQ(options.scriptPath, "run.txt");
    EXPECT_EQ(options.dataDir, "/tmp/data");
    EXPECT_EQ(options.language, "id");
    EXPECT_TRUE(options.help);
}

TEST(CommandLine, RefusesBadFlagsAndValuesSayingWhich) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown flag '--fullscreen'"},
        {{"-x"}, "unknown flag '-x'"},
        {{"page1"}, "unexpected argument 'page1'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "1366"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x768"}, "--size wants"},
        {{"--size", "1366x9000"}, "--size wants"},
        {{"--size", "-5x5"}, "--size wants"},
        {{"--frames", "0"}, "--frames wants a whole number"},
        {{"--frames", "ten"}, "--frames wants"},
        {{"--frames", "12.5"}, "--frames wants"},
        {{"--frames", " 5"}, "--frames wants"},
        {{"--frames", "+5"}, "--frames wants"},
        {{"--size", " 640x360"}, "--size wants"},
        {{"--language", "fr"}, "--language is en or id, not 'fr'"},
        {{"--screenshot="}, "--screenshot needs a non-empty path"},
        {{"--script"}, "--script needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(CommandLine, UsageNamesEveryFlag) {
    std::string usage = CommandLine::usage();
    for (const char* flag : {"--size", "--headless", "--frames", "--screenshot", "--script", "--data-dir",
                             "--language", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
