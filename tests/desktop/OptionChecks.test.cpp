#include "desktop/OptionChecks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace vesu::desktop {
namespace {

// A relative data folder was resolved through the asset search path when the
// book asked whether its photo and greeting exist, so they did not come back
// after a restart; it is made absolute once, before the run.
TEST(OptionChecks, ARelativeDataFolderIsMadeAbsoluteAndCreated) {
    testkit::TempFolder here;
    std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(here.path().c_str()), 0);
    DesktopOptions options;
    options.dataDir = "books/data";
    std::string error;
    bool prepared = OptionChecks::prepare(options, error);
    ASSERT_EQ(::chdir(before.c_str()), 0);
    ASSERT_TRUE(prepared) << error;
    EXPECT_EQ(options.dataDir, std::filesystem::canonical(here.path()).string() + "/books/data");
    EXPECT_TRUE(std::filesystem::is_directory(here.file("books/data")));
    EXPECT_EQ(here.listing(), "books") << "the probe file is gone";
    EXPECT_EQ(OptionChecks::absolute("/already/absolute"), "/already/absolute");
}

}  // namespace
}  // namespace vesu::desktop
