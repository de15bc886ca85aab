// Runs the built vesutarvok program headless, as a person or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/SceneTable.h"
#include "engine/gfx/Image.h"

namespace fs = std::filesystem;
using vesu::Image;

#ifndef VESU_DESKTOP_PROGRAM
#error "VESU_DESKTOP_PROGRAM must name the built vesutarvok program"
#endif

namespace {

class DesktopProgram : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vesutarvok-test-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the program with `args` and a data folder of the test's own; returns
    // its exit status, keeping its output in out.txt and err.txt.
    int run(const std::string& args) const {
        std::string command = std::string("'") + VESU_DESKTOP_PROGRAM + "' --data-dir '" + path("data") + "' " +
                              args + " >'" + path("out.txt") +
                              "' 2>'" + path("err.txt") + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const { return read(path("out.txt")); }
    std::string errors() const { return read(path("err.txt")); }

    fs::path folder;
};

// Pictures of the splash (half a second in) and of the cover (after the 3 s
// splash and the 1 s fade), a tap on the cover, and quit at five seconds.
std::string coverScript(const std::string& splashShot, const std::string& coverShot) {
    return "0.5 screenshot " + splashShot + "\n"
           "4.5 screenshot " + coverShot + "\n"
           "4.6 touch begin 0 300 300\n"
           "+0.1 touch end 0 300 300\n"
           "5 quit\n";
}

size_t distinctColours(const Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 3) {
        for (int x = 0; x < image.getWidth(); x += 3) {
            vesu::Color4B c = image.getPixel(x, y);
            colours.insert(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a);
        }
    }
    return colours.size();
}

}  // namespace

TEST_F(DesktopProgram, AScriptedHeadlessRunShowsTheSplashThenTheCover) {
    write("book.script", coverScript(path("splash.png"), path("cover.png")));
    ASSERT_EQ(run("--headless --script '" + path("book.script") + "' --screenshot '" + path("last.png") + "'"), 0)
        << errors();

    Image splash = Image::loadFromFile(path("splash.png"));
    Image cover = Image::loadFromFile(path("cover.png"));
    ASSERT_EQ(splash.getWidth(), 1366);
    ASSERT_EQ(splash.getHeight(), 768);
    ASSERT_EQ(cover.getWidth(), 1366);
    // Painted pictures and anti-aliased lettering: many colours, not a blank frame.
    EXPECT_GT(distinctColours(splash), 50u);
    EXPECT_GT(distinctColours(cover), 50u);
    EXPECT_NE(read(path("splash.png")), read(path("cover.png")));
    EXPECT_NE(errors().find("ran 301 frames"), std::string::npos) << errors();
    EXPECT_TRUE(fs::exists(path("data/settings.json"))) << "the switch to the cover stored the settings there";
}

TEST_F(DesktopProgram, TheSameScriptGivesTheSamePictures) {
    write("a.script", coverScript(path("a1.png"), path("a2.png")));
    write("b.script", coverScript(path("b1.png"), path("b2.png")));
    ASSERT_EQ(run("--headless --script '" + path("a.script") + "'"), 0) << errors();
    fs::remove_all(path("data"));
    ASSERT_EQ(run("--headless --script '" + path("b.script") + "'"), 0) << errors();
    std::string a = read(path("a2.png"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read(path("b2.png")));
}

TEST_F(DesktopProgram, TheLanguageAndReadAlongFlagsAreStoredAsTheReadersChoice) {
    ASSERT_EQ(run("--headless --frames 2 --language id --read-along off"), 0) << errors();
    const std::string settings = read(path("data/settings.json"));
    EXPECT_NE(settings.find("\"language\" : false"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"ReadAlong\" : false"), std::string::npos) << settings;
}

TEST_F(DesktopProgram, TheSceneFlagOpensThatSceneAfterTheSplash) {
    // The splash again, through the scene switch: at 4.5 s the same title card as at 0.5 s.
    write("again.script", "0.5 screenshot " + path("first.png") + "\n4.5 screenshot " + path("again.png") + "\n5 quit\n");
    ASSERT_EQ(run("--headless --scene SplashScreen --script '" + path("again.script") + "'"), 0) << errors();
    EXPECT_NE(errors().find("SCENE: switched to SplashScreen"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("SCENE: switched to MainMenu"), std::string::npos) << "not the cover: " << errors();
    std::string first = read(path("first.png"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, read(path("again.png")));

    // As the contact-sheet tool runs it: language, scene, frames and a screenshot.
    std::string shot = path("cover.png");
    ASSERT_EQ(run("--headless --language id --scene MainMenu --frames 300 --screenshot '" + shot + "'"), 0) << errors();
    EXPECT_NE(errors().find("SCENE: switched to MainMenu"), std::string::npos) << errors();
    EXPECT_GT(distinctColours(Image::loadFromFile(shot)), 50u);
}

TEST_F(DesktopProgram, AnUnknownOrUnbuiltSceneIsRefusedBeforeTheRun) {
    std::vector<std::string> names = {"Cover"};
    for (const std::string& name : SceneTable::allNames()) {
        SceneList scene;
        if (SceneTable::sceneFromName(name, scene) && !SceneTable::find(scene)) {
            names.push_back(name);  // one the book does not build yet
            break;
        }
    }
    for (const std::string& name : names) {
        EXPECT_EQ(run("--headless --scene " + name), 2) << name;
        std::string message = errors();
        EXPECT_NE(message.find("the built scenes are SplashScreen, MainMenu"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(message.find("DESKTOP:"), std::string::npos) << "the run should not have started";
    }
}

TEST_F(DesktopProgram, FramesAndScreenshotWithoutAScript) {
    ASSERT_EQ(run("--headless --size 640x360 --frames 30 --screenshot '" + path("shot.png") + "'"), 0) << errors();
    Image shot = Image::loadFromFile(path("shot.png"));
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 360);
    EXPECT_GT(distinctColours(shot), 20u);
    EXPECT_NE(errors().find("ran 30 frames"), std::string::npos) << errors();
}

TEST_F(DesktopProgram, HeadlessRunsEndOnTheirOwn) {
    // A script without quit ends with the frame its last event went into: frame 30 at 0.5 s.
    write("short.script", "0.5 back\n");
    ASSERT_EQ(run("--headless --size 320x180 --script '" + path("short.script") + "'"), 0) << errors();
    EXPECT_NE(errors().find("ran 31 frames"), std::string::npos) << errors();
    // --frames cuts a script short.
    ASSERT_EQ(run("--headless --size 320x180 --frames 10 --script '" + path("short.script") + "'"), 0) << errors();
    EXPECT_NE(errors().find("ran 10 frames"), std::string::npos) << errors();
    // Nothing to say when to stop: five seconds.
    ASSERT_EQ(run("--headless --size 320x180"), 0) << errors();
    EXPECT_NE(errors().find("ran 300 frames"), std::string::npos) << errors();
}

TEST_F(DesktopProgram, ABadScriptLineStopsTheRunWithItsLineNumber) {
    write("bad.script", "0 back\n# fine\n1 touch move 3 10 10\n");
    EXPECT_EQ(run("--headless --script '" + path("bad.script") + "'"), 2);
    EXPECT_NE(errors().find("line 3: finger 3 moves but is not down"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("DESKTOP:"), std::string::npos) << "the run should not have started";
}

TEST_F(DesktopProgram, BadFlagsExitWithStatusTwoAndHelpWithZero) {
    EXPECT_EQ(run("--headless --bogus"), 2);
    EXPECT_NE(errors().find("unknown flag '--bogus'"), std::string::npos) << errors();
    EXPECT_EQ(run("--script '" + path("missing.script") + "'"), 2);
    EXPECT_NE(errors().find("cannot be read"), std::string::npos) << errors();
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(output().find("--screenshot FILE"), std::string::npos);
}

TEST_F(DesktopProgram, AScreenshotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run("--headless --frames 2 --screenshot '" + path("no/such/folder/x.png") + "'"), 1);
    EXPECT_NE(errors().find("could not write the screenshot"), std::string::npos) << errors();
}
