/*
 * Checks the desktop program's flag parser through its return value, the options it fills in and
 * the text of its error. A small helper builds an argument list as main() would get it, and the
 * tests run through it, apart from the last, which reads the usage text alone. The tests go from
 * defaults, through accepted flags and refusals, to scene names. What is accepted depends on
 * combinations as well as on single values, so several argument lists carry a second flag just to
 * make the one under test legal.
 */
#include "desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/SceneTable.h"

using vesu::desktop::CommandLine;
using vesu::desktop::DesktopOptions;

namespace {

// Takes `args` by value, so adding the program name leaves the caller's list as it was. `options`
// is not reset here: a caller that wants to see defaults has to pass a fresh one. `error`, when
// given, is overwritten after success as well as after failure.
bool parse(std::vector<const char*> args, DesktopOptions& options, std::string* error = nullptr) {
    // The program name fills argv[0]; without it the first flag would stand in that place.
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
    // 0 means that no frame count was asked for. It cannot be mistaken for a request, since
    // `--frames 0` is refused.
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.language, "") << "the stored language unless one is asked for";
    EXPECT_EQ(options.readAlong, "") << "the stored read-along setting unless one is asked for";
    EXPECT_EQ(options.scene, SceneList::MainMenu) << "the splash hands over to the cover";
    EXPECT_TRUE(options.screenshotPath.empty());
}

TEST(CommandLine, ReadsEveryFlagWithSeparateOrJoinedValues) {
    DesktopOptions options;
    // Both spellings are mixed in one line: `--size 800x600` takes the next argument,
    // `--frames=120` its own tail. `--help` stands before `--catalogue-url` to show that it does
    // not cut the parsing short.
    ASSERT_TRUE(parse({"--headless", "--size", "800x600", "--frames=120", "--screenshot", "out.png",
                       "--script=run.txt", "--data-dir", "/tmp/data", "--language=id", "--scene", "SplashScreen",
                       "--read-along", "off", "--help", "--catalogue-url", "http://127.0.0.1:9000"},
                      options));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshotPath, "out.png");
    EXPECT_EQ(options.scriptPath, "run.txt");
    EXPECT_EQ(options.dataDir, "/tmp/data");
    EXPECT_EQ(options.language, "id");
    EXPECT_EQ(options.readAlong, "off");
    // Not the default, MainMenu, so the value must have come from the flag.
    EXPECT_EQ(options.scene, SceneList::SplashScreen);
    EXPECT_EQ(options.catalogueUrl, "http://127.0.0.1:9000");
    EXPECT_TRUE(options.help);

    // Needs options of its own: the read-through refuses the --script and --scene given above.
    DesktopOptions reading;
    ASSERT_TRUE(parse({"--read-through", "--turn=button", "--read-through-out", "pages"}, reading));
    EXPECT_TRUE(reading.readThrough);
    EXPECT_EQ(reading.turn, "button");
    EXPECT_EQ(reading.readThroughOut, "pages");
    EXPECT_EQ(reading.reads, 1);
    EXPECT_FALSE(reading.hasExtraTouches);
    EXPECT_FALSE(reading.bookClock);
    EXPECT_EQ(reading.drawEvery, 1);
    EXPECT_EQ(reading.renderer, "");

    // No --headless here, because the gles renderer is refused without a window.
    DesktopOptions onGles;
    ASSERT_TRUE(parse({"--renderer", "gles"}, onGles));
    EXPECT_EQ(onGles.renderer, "gles");

    // --draw-every needs --headless, and --reads and --extra-touches need --read-through, so both
    // go along.
    DesktopOptions soaking;
    ASSERT_TRUE(parse({"--headless", "--read-through", "--reads=4", "--extra-touches", "0", "--book-clock",
                       "--draw-every", "10"},
                      soaking));
    EXPECT_EQ(soaking.reads, 4);
    EXPECT_TRUE(soaking.hasExtraTouches) << "seed 0 is a seed";
    EXPECT_EQ(soaking.extraTouchesSeed, 0u);
    EXPECT_TRUE(soaking.bookClock);
    EXPECT_EQ(soaking.drawEvery, 10);
    // No --frame-seconds was given: this is the default step, 60 frames to a second.
    EXPECT_DOUBLE_EQ(soaking.frameSeconds, 1.0 / 60);

    DesktopOptions coarse;
    ASSERT_TRUE(parse({"--headless", "--frame-seconds", "0.25"}, coarse));
    EXPECT_DOUBLE_EQ(coarse.frameSeconds, 0.25);
}

TEST(CommandLine, RefusesBadFlagsAndValuesSayingWhich) {
    // `args` leaves out the program name; `message` is a fragment that the error has to contain,
    // not the whole of it.
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Number parsing has to be stricter than the C library's: strtol would take " 5" and "+5", and
    // stop at the point of "12.5". 4294967296 is 2^32, one past the largest 32-bit unsigned
    // number. "nan" compares false with both bounds, so a test for being too small or too large
    // would miss it. `--scene=` has a value, the empty one, and fails as an unknown name, while a
    // bare `--scene` fails for lack of a value. Conflicts count in either order: --scene comes
    // before --read-through, --script after it.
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
        {{"--read-along", "yes"}, "--read-along is on or off, not 'yes'"},
        {{"--read-along"}, "--read-along needs a value"},
        {{"--screenshot="}, "--screenshot needs a non-empty path"},
        {{"--script"}, "--script needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--turn", "swipe"}, "--turn is curl or button, not 'swipe'"},
        {{"--renderer", "vulkan"}, "--renderer is sdl or gles, not 'vulkan'"},
        {{"--headless", "--renderer=gles"}, "--renderer gles draws in a window"},
        {{"--read-through", "--script", "a.script"}, "--read-through reads the book from its start by itself"},
        {{"--scene", "Page2", "--read-through"}, "--read-through reads the book from its start by itself"},
        {{"--scene", "page5"}, "--scene: no scene is named 'page5'; the built scenes are SplashScreen, "},
        {{"--scene="}, "--scene: no scene is named ''"},
        {{"--catalogue-url", "file:///etc/passwd"}, "--catalogue-url wants an http:// or https:// address"},
        {{"--catalogue-url"}, "--catalogue-url needs a value"},
        {{"--read-through", "--reads", "0"}, "--reads wants a number of reads, 1 to 10000, not '0'"},
        {{"--read-through", "--reads=-2"}, "--reads wants"},
        {{"--reads", "3"}, "--reads and --extra-touches are for the read-through"},
        {{"--extra-touches", "5"}, "--reads and --extra-touches are for the read-through"},
        {{"--read-through", "--extra-touches", "seven"}, "--extra-touches wants a seed, a whole number 0 or more"},
        {{"--read-through", "--extra-touches", "4294967296"}, "--extra-touches wants a seed"},
        {{"--book-clock=1"}, "--book-clock takes no value"},
        {{"--headless", "--draw-every", "0"}, "--draw-every wants a number of frames, 1 to 600, not '0'"},
        {{"--draw-every", "4"}, "--draw-every is for headless runs"},
        {{"--scene-sheet", "s.png", "--read-through"}, "--scene-sheet opens every scene by itself"},
        {{"--scene-sheet", "s.png", "--scene", "Page1"}, "--scene-sheet opens every scene by itself"},
        {{"--scene-sheet="}, "--scene-sheet needs a non-empty path"},
        {{"--headless", "--frame-seconds", "0"}, "--frame-seconds wants the seconds a frame advances, 0.001 to 1, not '0'"},
        {{"--headless", "--frame-seconds", "-0.5"}, "--frame-seconds wants"},
        {{"--headless", "--frame-seconds", "nan"}, "--frame-seconds wants"},
        {{"--headless", "--frame-seconds", "0.25s"}, "--frame-seconds wants"},
        {{"--frame-seconds", "0.25"}, "--frame-seconds is for headless runs"},
    };
    // Fresh options for each case, so that no flag read in one row can cause or hide a conflict in
    // the next.
    for (const Case& c : cases) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

// Both loops take their names from SceneTable, so a scene that gets built moves from the refused
// to the accepted without a change here.
TEST(CommandLine, SceneTakesEveryBuiltSceneAndRefusesTheOthersNamingTheBuiltOnes) {
    for (const SceneEntry& entry : SceneTable::entries()) {
        const char* name = SceneTable::nameOf(entry.scene);
        DesktopOptions options;
        EXPECT_TRUE(parse({"--scene", name}, options)) << name;
        EXPECT_EQ(options.scene, entry.scene) << name;
    }
    // allNames() holds built and unbuilt scenes alike; the built ones are skipped below. Once
    // every scene is built, this loop has no refusal left to check.
    for (const std::string& name : SceneTable::allNames()) {
        SceneList scene;
        // Must stop the test on failure: `scene` has no value until sceneFromName() sets it, and
        // find() reads it next.
        ASSERT_TRUE(SceneTable::sceneFromName(name, scene));
        if (SceneTable::find(scene)) continue;
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parse({"--scene", name.c_str()}, options, &error)) << name;
        // Fixes the first two built scenes and their order, and leaves the rest of the list open.
        std::string refusal = "--scene: " + name + " is not built yet; the built scenes are SplashScreen, MainMenu";
        // The error must begin with the refusal, not merely contain it. An error shorter than that
        // is compared whole and fails.
        EXPECT_EQ(error.substr(0, refusal.size()), refusal);
        // A refused name leaves the default scene in place.
        EXPECT_EQ(options.scene, SceneList::MainMenu);
    }
}

// The flags are listed by hand, so a new one is checked only once it is added here.
TEST(CommandLine, UsageNamesEveryFlag) {
    std::string usage = CommandLine::usage();
    for (const char* flag : {"--size", "--headless", "--frames", "--screenshot", "--script", "--data-dir",
                             "--language", "--read-along", "--scene", "--catalogue-url", "--turn", "--read-through",
                             "--read-through-out", "--reads", "--extra-touches", "--book-clock",
                             "--draw-every", "--renderer", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
