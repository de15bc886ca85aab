// Runs the built vesutarvok program headless, as a person or CI would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/SceneTable.h"
#include "engine/gfx/Image.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using vesu::Image;

#ifndef VESU_DESKTOP_PROGRAM
#error "VESU_DESKTOP_PROGRAM must name the built vesutarvok program"
#endif

namespace {

// Gives each test a temporary folder of its own for scripts, pictures, captured output and the
// program's data folder. Runs within one test share that data folder, so settings stored by one
// run are still there for the next unless the test removes them.
class DesktopProgram : public testing::Test {
protected:

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program is started.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    // Binary mode lets the tests compare pictures byte for byte. A file that is missing reads as
    // "".
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the program with `args` and a data folder of the test's own; returns
    // its exit status, keeping its output in out.txt and err.txt.
    int run(const std::string& args) const {
        // The paths are quoted here, but `args` goes to the shell as it is, so callers must quote
        // any path or blank inside it.
        std::string command = std::string("'") + VESU_DESKTOP_PROGRAM + "' --data-dir '" + path("data") + "' " +
                              args + " >'" + path("out.txt") +
                              "' 2>'" + path("err.txt") + "'";
        int status = std::system(command.c_str());
        // An end without an exit status becomes -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts the program with `args` (and a data folder of the test's own) as
    // a child of this process, its output kept as run() keeps it.
    pid_t start(std::vector<std::string> args, const char* videoDriver) const {
        // The program's path goes first because it serves both as argv[0] and as the file to
        // execute.
        args.insert(args.begin(), {VESU_DESKTOP_PROGRAM, "--data-dir", path("data")});
        // An earlier run's log must not answer a wait for this run's lines.
        fs::remove(path("out.txt"));
        fs::remove(path("err.txt"));
        pid_t child = fork();
        // The parent leaves here with the child's id, or with -1 when the fork failed; the caller
        // has to check for that. Everything below runs in the child.
        if (child != 0) return child;
        // Set after the fork, so the test process keeps its own environment. A null driver leaves
        // the variable as it was inherited.
        if (videoDriver) setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The child must leave through _exit, as exit would run the handlers and flush the buffers
        // copied from the test process. Status 100 means that the output could not be redirected,
        // 101 that the program could not be executed.
        if (!freopen(path("out.txt").c_str(), "w", stdout) || !freopen(path("err.txt").c_str(), "w", stderr))
            _exit(100);
        std::vector<char*> argv;
        // The pointers refer to the strings in `args`, which must not change from here on. execv
        // needs the null pointer at the end of the list.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(101);
    }
    // Waits up to `seconds` for the child to end; its wait status, or -1 (the child killed) if it did not.
    static int waitFor(pid_t child, double seconds) {
        // Polls every 50 ms, so 20 seconds is about 400 tries. The time is the sum of the sleeps,
        // and the real wait is slightly longer.
        for (double waited = 0; waited < seconds; waited += 0.05) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) return status;
            usleep(50000);
        }
        // The second waitpid blocks until the killed child is gone, so no zombie process stays
        // behind. The -1 returned does not satisfy WIFEXITED, so a caller testing that sees a
        // failure.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    // Reads the whole error log again on each try, since the child is still writing to it. False
    // means that the text did not appear in time.
    bool waitForLog(const std::string& text, double seconds) const {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (errors().find(text) != std::string::npos) return true;
            usleep(50000);
        }
        return false;
    }
    std::string output() const { return read(path("out.txt")); }
    std::string errors() const { return read(path("err.txt")); }

    vesu::testkit::TempFolder scratch;
    // Must stay below `scratch`: members are initialised in the order they are declared, and this
    // one asks `scratch` for its path.
    fs::path folder{scratch.path()};
};

// Pictures of the splash (half a second in) and of the cover (after the 3 s
// splash and the 1 s fade), a tap on the cover, and quit at five seconds.
std::string coverScript(const std::string& splashShot, const std::string& coverShot) {
    // The "+0.1" counts from the event before it, so the finger lifts at 4.7 s. It has to lift
    // after it began, or the script would be refused.
    return "0.5 screenshot " + splashShot + "\n"
           "4.5 screenshot " + coverShot + "\n"
           "4.6 touch begin 0 300 300\n"
           "+0.1 touch end 0 300 300\n"
           "5 quit\n";
}

// Looks at every third pixel in both directions, which for 640x360 is 214 by 120, or 25680
// samples. A blank frame gives 1.
size_t distinctColours(const Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 3) {
        for (int x = 0; x < image.getWidth(); x += 3) {
            vesu::Color4B c = image.getPixel(x, y);
            // Packs a colour into one number that the set can order: opaque pure red becomes
            // 0xFF0000FF. The casts come before the shifts so that a high red value does not run
            // into the sign bit of an int.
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
    // At 60 frames a second the quit at 5 s falls in frame 300. Counting starts at 0 and that
    // frame still runs, which makes 301.
    EXPECT_NE(errors().find("ran 301 frames"), std::string::npos) << errors();
    EXPECT_TRUE(fs::exists(path("data/settings.json"))) << "the switch to the cover stored the settings there";
}

TEST_F(DesktopProgram, TheSameScriptGivesTheSamePictures) {
    write("a.script", coverScript(path("a1.png"), path("a2.png")));
    write("b.script", coverScript(path("b1.png"), path("b2.png")));
    ASSERT_EQ(run("--headless --script '" + path("a.script") + "'"), 0) << errors();
    // The first run stored settings, and the second must start without them as the first did.
    fs::remove_all(path("data"));
    ASSERT_EQ(run("--headless --script '" + path("b.script") + "'"), 0) << errors();
    std::string a = read(path("a2.png"));
    // Two missing pictures would both read as "" and compare equal, so one is checked for content
    // first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read(path("b2.png")));
}

TEST_F(DesktopProgram, TheLanguageAndReadAlongFlagsAreStoredAsTheReadersChoice) {
    ASSERT_EQ(run("--headless --frames 2 --language id --read-along off"), 0) << errors();
    const std::string settings = read(path("data/settings.json"));
    // The language is stored as a boolean, with false for "id". The search includes the blanks
    // around the colon, so it depends on how the file is laid out.
    EXPECT_NE(settings.find("\"language\" : false"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"ReadAlong\" : false"), std::string::npos) << settings;
}

// The title card is built after the flags are applied: its first frame is in the language chosen.
TEST_F(DesktopProgram, TheLanguageFlagShowsOnTheTitleCard) {
    ASSERT_EQ(run("--headless --frames 30 --language en --screenshot '" + path("en.png") + "'"), 0) << errors();
    const std::string english = read(path("en.png"));
    ASSERT_EQ(run("--headless --frames 30 --language id --screenshot '" + path("id.png") + "'"), 0) << errors();
    const std::string indonesian = read(path("id.png"));
    ASSERT_FALSE(english.empty());
    EXPECT_NE(english, indonesian) << "the Indonesian title, not the stored English one";
    ASSERT_EQ(run("--headless --frames 30 --screenshot '" + path("stored.png") + "'"), 0) << errors();
    EXPECT_EQ(read(path("stored.png")), indonesian) << "the language chosen is stored";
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
    // 300 frames are 5 seconds, enough to get past the splash and the fade, so the last frame
    // shows the cover.
    ASSERT_EQ(run("--headless --language id --scene MainMenu --frames 300 --screenshot '" + shot + "'"), 0) << errors();
    EXPECT_NE(errors().find("SCENE: switched to MainMenu"), std::string::npos) << errors();
    EXPECT_GT(distinctColours(Image::loadFromFile(shot)), 50u);
}

TEST_F(DesktopProgram, TheSceneSheetPicturesEveryBuiltSceneOnOneSheet) {
    const std::string sheet = path("sheet.png");
    ASSERT_EQ(run("--scene-sheet '" + sheet + "' --size 683x384"), 0) << errors();
    size_t scenes = 0;
    for (const std::string& name : SceneTable::allNames()) {
        SceneList scene;
        if (!SceneTable::sceneFromName(name, scene) || !SceneTable::find(scene)) continue;
        ++scenes;
        if (scene != SceneList::SplashScreen)
            EXPECT_NE(errors().find("SCENE: switched to " + name + "\n"), std::string::npos) << name;
    }
    Image picture = Image::loadFromFile(sheet);
    // Four to a row, each a quarter of the screen with its name under it.
    const int cellWidth = 683 / 4, cellHeight = 384 / 4, rows = int(scenes + 3) / 4;
    EXPECT_EQ(picture.getWidth(), 8 + 4 * (cellWidth + 8));
    EXPECT_EQ(picture.getHeight(), 8 + rows * (cellHeight + 26 + 8));
    auto tile = [&](int index) {
        std::set<uint32_t> colours;
        const int left = 8 + (index % 4) * (cellWidth + 8), top = 8 + (index / 4) * (cellHeight + 34);
        for (int y = top; y < top + cellHeight; y += 2)
            for (int x = left; x < left + cellWidth; x += 2) {
                vesu::Color4B c = picture.getPixel(x, y);
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return colours;
    };
    EXPECT_GT(tile(0).size(), 50u) << "the title card";
    EXPECT_NE(tile(0), tile(1)) << "the cover is not the title card";
    EXPECT_NE(tile(2), tile(3)) << "the dedication page is not Page1";
    EXPECT_GT(tile(int(scenes) - 1).size(), 50u) << "the last scene";
}

TEST_F(DesktopProgram, AnUnknownOrUnbuiltSceneIsRefusedBeforeTheRun) {
    // "Cover" is expected to be no scene's name at all. The loop adds the first scene that has a
    // name but no table entry; if there is none, "Cover" is tested alone.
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
        // The first newline has to be the last character. An empty message would slip through
        // here, because both sides would be npos, but it fails the check above.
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

// Needs a display (run under Xvfb with VESU_DISPLAY_TESTS=1). On the dedication
// page turned by button nothing is scheduled to move once its intro is over:
// the window rests and draws nothing, a tap wakes it to draw the sparkle, and
// --frames still ends the run after its 12 s (the intervals rested count).
TEST_F(DesktopProgram, AWindowAtRestDrawsOnlyWhenSomethingChanges) {
    const char* enabled = std::getenv("VESU_DISPLAY_TESTS");
    if (!enabled || std::string(enabled) != "1")
        GTEST_SKIP() << "set VESU_DISPLAY_TESTS=1 with a display (xvfb-run)";
    write("still.script", "");
    write("tap.script", "9.0 touch begin 0 40 300\n9.05 touch end 0 40 300\n");
    struct Run {
        int ran = 0, drawn = 0;
        double seconds = 0;
    };
    auto runWith = [this](const std::string& script) {
        Run result;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(
            run("--size 640x360 --scene Page0 --turn button --frames 720 --catalogue-url http://127.0.0.1:9 "
                "--script '" +
                path(script) + "'"),
            0)
            << errors();
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::smatch counts;
        const std::string log = errors();
        if (std::regex_search(log, counts, std::regex(R"(DESKTOP: ran (\d+) frames, drew (\d+))"))) {
            result.ran = std::stoi(counts[1]);
            result.drawn = std::stoi(counts[2]);
        }
        return result;
    };
    const Run still = runWith("still.script"), tapped = runWith("tap.script");
    for (const Run& r : {still, tapped}) {
        EXPECT_NEAR(r.ran, 720, 2);
        EXPECT_LT(r.seconds, 16.0);
    }
    EXPECT_LT(still.drawn, 500) << "the window drew while nothing moved";
    EXPECT_GT(tapped.drawn, still.drawn + 10) << "the tap's sparkle was not drawn";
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
    // This is 300 and not the 301 of a quit at 5 s, because here frames are counted and no event
    // has to be delivered in a last one.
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
    EXPECT_EQ(run("--headless --script '" + path("") + "'"), 2);  // a folder
    EXPECT_NE(errors().find("cannot be read"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("DESKTOP:"), std::string::npos) << "the run should not have started";
    // The inner quotes carry the blank through the shell, so the program receives " 5" as one
    // value.
    EXPECT_EQ(run("--headless --frames ' 5'"), 2);
    EXPECT_EQ(run("--help"), 0);
    // Help is looked for on standard output, whereas the refusals above are on standard error.
    EXPECT_NE(output().find("--screenshot FILE"), std::string::npos);
}

// Local input that cannot work is refused before the run starts: exit 2, a
// line naming what is wrong, and no wait (a FIFO or a read-through's output
// folder is not found out minutes later).
TEST_F(DesktopProgram, BadLocalInputIsRefusedUpFrontWithStatusTwo) {
    write("file", "a file, not a folder");
    ASSERT_EQ(::mkfifo(path("fifo.script").c_str(), 0644), 0);
    {
        std::ofstream big(path("big.script"));
        big << "0 back\n";
    }
    fs::resize_file(path("big.script"), (16u << 20) + 1);  // sparse: no 16 MB of disk
    write("overflow.script", "1e308 back\n+1e308 menu\n+1e308 back\n");
    const struct {
        std::string args;
        std::string said;
    } cases[] = {
        {"--script '" + path("big.script") + "'", "more than the 16777216 a script may hold"},
        {"--script '" + path("fifo.script") + "'", "cannot be read"},
        {"--script '" + path("overflow.script") + "'", "line 2: '+1e308' takes the time past any finite number"},
        {"--data-dir '" + path("file") + "'", "not a folder"},
        {"--data-dir /dev/null", "--data-dir /dev/null: not a folder"},
        {"--data-dir /proc/self/mem", "not a folder"},
        {"--data-dir '" + path("file/data") + "'", "cannot be made a folder"},
        {"--catalogue-url http://", "parses as a URL"},
        {"--catalogue-url 'http://two words'", "parses as a URL"},
        {"--catalogue-url 'http://[::1'", "parses as a URL"},
        {"--read-through --read-through-out '" + path("file") + "'", "--read-through-out " + path("file") + ": not a folder"},
        {"--read-through --read-through-out /proc/self/out", "--read-through-out /proc/self/out: cannot be made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run("--headless " + c.args), 2);
        EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
        EXPECT_EQ(errors().find("DESKTOP:"), std::string::npos) << "the run should not have started";
    }
    EXPECT_EQ(read(path("file")), "a file, not a folder");
    EXPECT_EQ(std::system(("VESUTARVOK_CATALOGUE_URL='not an address' '" + std::string(VESU_DESKTOP_PROGRAM) +
                           "' --headless --frames 1 --data-dir '" + path("data") + "' 2>'" + path("err.txt") + "'")
                              .c_str()) >> 8,
              2);
    EXPECT_NE(errors().find("VESUTARVOK_CATALOGUE_URL wants an http:// or https:// address"), std::string::npos)
        << errors();
}

TEST_F(DesktopProgram, StopSignalsEndARunCleanly) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* videoDriver;  // a window needs no display with SDL's dummy video
        int signal;
    };
    // Without a huge frame count a headless run would end by itself after five seconds, and the
    // signal might come too late. The language is set to "id" so that the stored settings can be
    // recognised at the end.
    const std::vector<Case> cases = {
        {"headless, SIGTERM", {"--headless", "--frames", "100000000", "--language", "id"}, nullptr, SIGTERM},
        {"headless, SIGINT", {"--headless", "--frames", "100000000", "--language", "id"}, nullptr, SIGINT},
        {"window, SIGTERM", {"--size", "320x180", "--language", "id"}, "dummy", SIGTERM},
        {"window, SIGINT", {"--size", "320x180", "--language", "id"}, "dummy", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings left by the previous case would otherwise satisfy the last check of this one.
        fs::remove_all(path("data"));
        pid_t child = start(c.args, c.videoDriver);
        ASSERT_GT(child, 0);
        // The signal must not be sent until the log shows that drawing has been set up, or it
        // could reach a program that is still starting.
        ASSERT_TRUE(waitForLog("DESKTOP: drawing with", 20)) << errors();
        usleep(300000);  // well into the frame loop
        kill(child, c.signal);
        int status = waitFor(child, 20);
        // False both for a child killed by the signal and for one that waitFor had to kill.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << errors();
        EXPECT_EQ(WEXITSTATUS(status), 0) << errors();
        EXPECT_NE(errors().find("DESKTOP: stopping on signal " + std::to_string(c.signal)), std::string::npos)
            << errors();
        EXPECT_NE(errors().find("DESKTOP: ran "), std::string::npos) << errors();
        // Checks both directions in one line: a headless case must log the headless renderer, and
        // a window case must not.
        EXPECT_EQ(errors().find("renderer (headless)") == std::string::npos, c.videoDriver != nullptr) << errors();
        EXPECT_NE(read(path("data/settings.json")).find("\"language\" : false"), std::string::npos);
    }
}

TEST_F(DesktopProgram, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // Status 1 is a run that started and failed; refused flags and scripts give 2.
    EXPECT_EQ(run("--headless --frames 2 --screenshot '" + path("no/such/folder/x.png") + "'"), 1);
    EXPECT_NE(errors().find("could not write the screenshot"), std::string::npos) << errors();
}

// Needs a display (scripts/test runs it under Xvfb with VESU_DISPLAY_TESTS=1):
// the program in a window drawn by the GL ES back-end shows the title card and
// the cover and writes their screenshots.
TEST_F(DesktopProgram, WindowOnTheGlesRendererShowsTheSplashThenTheCover) {
    const char* enabled = std::getenv("VESU_DISPLAY_TESTS");
    if (!enabled || std::string(enabled) != "1") GTEST_SKIP() << "set VESU_DISPLAY_TESTS=1 with a display";
    write("book.script", coverScript(path("splash.png"), path("cover.png")));
    ASSERT_EQ(run("--renderer gles --size 683x384 --script '" + path("book.script") + "'"), 0) << errors();
    EXPECT_NE(errors().find("drawing with the gles2 renderer"), std::string::npos) << errors();
    const Image splash = Image::loadFromFile(path("splash.png"));
    const Image cover = Image::loadFromFile(path("cover.png"));
    ASSERT_EQ(cover.getWidth(), 683);
    ASSERT_EQ(cover.getHeight(), 384);
    EXPECT_GT(distinctColours(splash), 50u);
    EXPECT_GT(distinctColours(cover), 50u);
    EXPECT_NE(read(path("splash.png")), read(path("cover.png")));
}
