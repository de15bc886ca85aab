// The Debian package of the desktop program, made by cpack from this build,
// unpacked into a temporary root and run from there: the installed program
// finds its assets beside its own binary and draws the cover as the build
// tree's program does. Built and run in the release flavour only (ctest -L
// package): making the package takes several seconds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/gfx/Image.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using vesu::Image;

namespace {

// The title card lasts 3 s (180 frames); then 60 frames of the cover.
constexpr const char* kCoverRun = " --headless --frames 240";

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

size_t distinctColours(const Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3) {
            vesu::Color4B c = image.getPixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return colours.size();
}

// The mean difference of the colour channels, 0 to 255.
double meanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            vesu::Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

class InstalledPackage : public testing::Test {
protected:
    // Runs `program` for the cover; its log goes to NAME.log, its last frame to NAME.png.
    int runCover(const std::string& program, const std::string& name) const {
        return shell(inQuotes(program) + kCoverRun + " --data-dir " + inQuotes(scratch.file(name + "-data")) +
                     " --screenshot " + inQuotes(scratch.file(name + ".png")) + " 2>" + inQuotes(scratch.file(name + ".log")));
    }
    std::string log(const std::string& name) const { return vesu::testkit::TempFolder::readFile(scratch.file(name + ".log")); }

    vesu::testkit::TempFolder scratch;
};

}  // namespace

TEST_F(InstalledPackage, InstallsIntoAFreshRootAndRunsTheCoverFromThere) {
    std::string packages = scratch.file("packages");
    ASSERT_EQ(shell(inQuotes(VESU_CPACK) + " -G DEB -B " + inQuotes(packages) + " --config " +
                    inQuotes(std::string(VESU_BINARY_DIR) + "/CPackConfig.cmake") + " >" +
                    inQuotes(scratch.file("cpack.log")) + " 2>&1"),
              0)
        << vesu::testkit::TempFolder::readFile(scratch.file("cpack.log"));
    std::string package;
    for (const auto& entry : fs::directory_iterator(packages))
        if (entry.path().extension() == ".deb") package = entry.path().string();
    ASSERT_FALSE(package.empty()) << "no .deb in " << packages;

    fs::path root = scratch.file("root");
    ASSERT_EQ(shell("dpkg -x " + inQuotes(package) + " " + inQuotes(root.string())), 0);
    fs::path program = root / "usr/games/vesutarvok";
    fs::path assets = root / "usr/share/vesutarvok/assets";
    EXPECT_TRUE(fs::is_regular_file(assets / "MainMenu.scene.json"));
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/applications/vesutarvok.desktop"));
    Image icon = Image::loadFromFile((root / "usr/share/icons/hicolor/256x256/apps/vesutarvok.png").string());
    EXPECT_EQ(icon.getWidth(), 256);
    EXPECT_GT(distinctColours(icon), 20u) << "the icon is drawn, not blank";

    fs::path doc = root / "usr/share/doc/vesutarvok";
    EXPECT_TRUE(fs::is_regular_file(doc / "copyright"));
    EXPECT_TRUE(fs::is_regular_file(doc / "changelog.gz"));
    EXPECT_EQ(shell("desktop-file-validate " + inQuotes((root / "usr/share/applications/vesutarvok.desktop").string()) +
                    " >" + inQuotes(scratch.file("desktop-entry.log")) + " 2>&1"),
              0);
    EXPECT_EQ(vesu::testkit::TempFolder::readFile(scratch.file("desktop-entry.log")), "")
        << "one main category, nothing to hint at";
    EXPECT_EQ(shell("lintian --fail-on error --no-tag-display-limit " + inQuotes(package) + " >" +
                    inQuotes(scratch.file("lintian.log")) + " 2>&1"),
              0)
        << vesu::testkit::TempFolder::readFile(scratch.file("lintian.log"));

    ASSERT_EQ(runCover(program.string(), "installed"), 0) << log("installed");
    EXPECT_NE(log("installed").find("assets from " + assets.string()), std::string::npos) << log("installed");
    // Installed and given no address, the book asks no catalogue server (the
    // build's address is the makers' test server); the variable names one.
    EXPECT_NE(log("installed").find("the shelf asks no server"), std::string::npos) << log("installed");
    EXPECT_EQ(log("installed").find("HTTP: GET"), std::string::npos) << log("installed");
    ASSERT_EQ(shell("VESUTARVOK_CATALOGUE_URL=http://127.0.0.1:9 " + inQuotes(program.string()) +
                    " --headless --frames 30 --data-dir " + inQuotes(scratch.file("told-data")) + " 2>" +
                    inQuotes(scratch.file("told.log"))),
              0)
        << log("told");
    EXPECT_NE(log("told").find("HTTP: GET http://127.0.0.1:9/dlc/index.php"), std::string::npos) << log("told");
    ASSERT_EQ(runCover(VESU_DESKTOP_PROGRAM, "build-tree"), 0) << log("build-tree");
    EXPECT_NE(log("installed").find("SCENE: switched to MainMenu"), std::string::npos) << log("installed");

    Image installed = Image::loadFromFile(scratch.file("installed.png"));
    Image reference = Image::loadFromFile(scratch.file("build-tree.png"));
    ASSERT_EQ(installed.getWidth(), 1366);
    ASSERT_EQ(installed.getHeight(), reference.getHeight());
    ASSERT_EQ(installed.getWidth(), reference.getWidth());
    EXPECT_GT(distinctColours(installed), 50u) << "the cover's painted art, not one colour";
    EXPECT_LT(meanDifference(installed, reference), 2.0) << "the installed program draws the cover as the build tree's does";
}
